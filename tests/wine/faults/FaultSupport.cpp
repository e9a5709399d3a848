#include "FaultSupport.h"

#include <psapi.h>

#include "Application.h"
#include "ProductInfo.h"
#include "StandInSupport.h"

namespace lumivo::faults {

using lumivo::testing::PumpUntil;
using lumivo::testing::ReadLines;

DWORD HandleCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  return counters.PrivateUsage;
}

size_t CountLogLines(const std::wstring& log, const std::string& prefix) {
  size_t count = 0;
  for (const std::string& line : ReadLines(log)) {
    if (line.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

bool WaitForLogLine(const std::wstring& log, const std::string& prefix, uint32_t timeout_ms) {
  return PumpUntil([&] { return CountLogLines(log, prefix) > 0; }, timeout_ms);
}

bool WaitNoOwnPlayers(uint32_t timeout_ms) {
  return PumpUntil([] { return lumivo::testing::CountOwnPlayerProcesses() == 0; }, timeout_ms);
}

std::wstring CaptionOf(HWND hwnd) {
  wchar_t text[2048] = {};
  GetWindowTextW(hwnd, text, 2048);
  return text;
}

std::wstring IdleCaption() { return std::wstring(L"Lumivo - ") + kWebHost; }

LiveForm::LiveForm() : form_(std::make_unique<TPlayForm>()) {
  PlayForm = form_.get();
  if (form_->CreateWindowHandle()) {
    form_->Show();
    hwnd_ = form_->Handle();
  }
}

LiveForm::~LiveForm() {
  form_->Destroy();
  PlayForm = nullptr;
}

}  // namespace lumivo::faults
