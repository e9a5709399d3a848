#include "Pump.h"

#include <windows.h>

namespace winetest {

namespace {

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
