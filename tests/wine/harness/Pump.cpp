#include "Pump.h"

#include <windows.h>

#include <string>

namespace winetest {

namespace {

// Every test process keeps its own history, in a folder of its own: no case
// resumes a clip where an earlier one left it.
struct OwnStateFolder {
  OwnStateFolder() {
    wchar_t temp[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, temp) == 0) return;
    const std::wstring folder = std::wstring(temp) + L"lumivo-state-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    // A folder left by an earlier process of the same number starts empty.
    DeleteFileW((folder + L"\\Lumivo\\history").c_str());
    SetEnvironmentVariableW(L"LOCALAPPDATA", folder.c_str());
  }
} ownStateFolder;

void DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, uint32_t timeout_ms, uint32_t poll_ms) {
  const uint64_t end = GetTickCount64() + timeout_ms;
  for (;;) {
    DispatchWaiting();
    if (done && done()) return true;
    const uint64_t now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now < poll_ms ? end - now : poll_ms),
                              QS_ALLINPUT);
  }
}

void PumpMessages(uint32_t ms) { PumpUntil(nullptr, ms); }

}  // namespace winetest
