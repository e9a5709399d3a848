#include "Application.h"

#include <windows.h>

#include "Form.h"
#include "FormWindowProc.h"

namespace tk {

void Application::Initialize() {
  // No common controls are loaded here: the window has none, and the boxes
  // load version 6 themselves through the manifest when they first show.
  // Loading them up front cost start-up time and 1.7 MiB of memory.
  // The manifest already asks for DPI awareness; this covers a run without it.
  using SetAwareFn = BOOL(WINAPI*)();
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    if (FARPROC proc = GetProcAddress(user32, "SetProcessDPIAware")) {
      reinterpret_cast<SetAwareFn>(reinterpret_cast<void*>(proc))();
    }
  }
  RegisterFormClass();
}

void Application::Run() {
  if (!main_form_) return;
  main_form_->Show();
  while (!terminated_ && DispatchOne()) {
  }
  // A quit message left behind would end the next modal box at once.
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void Application::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool Application::ProcessMessagesUntil(void* handle, const std::function<bool()>& stop) {
  for (;;) {
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) return true;
    if (terminated_ || (stop && stop())) return false;
    // Input already seen by an earlier peek wakes us too.
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke == WAIT_FAILED) return false;
    ProcessMessages();
  }
}

void Application::Terminate() {
  terminated_ = true;
  // Also ends a modal loop that is running when the main form closes.
  PostQuitMessage(0);
}

bool Application::DispatchOne() {
  MSG msg;
  if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
    terminated_ = true;
    return false;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

}  // namespace tk
