#include "AwakeWhilePlaying.h"

#include <windows.h>

#include "KernelHandle.h"
#include "SystemAwake.h"

namespace lumivo {

namespace {

constexpr UINT kWatchIntervalMs = 1000;

struct Hold {
  tk::Form* form = nullptr;
  // A form freed without Destroy() takes its window along: then it is not
  // touched again.
  HWND window = nullptr;
  // Our own handle, so the watch never waits on one closed under it.
  tk::KernelHandle process;
  UINT_PTR timer = 0;
};

Hold& TheHold() {
  static Hold hold;
  return hold;
}

// A player that ends by itself (the video is over, or it crashed) must not
// keep the screen on until someone presses Stop.
void CALLBACK CheckProcess(HWND, UINT, UINT_PTR, DWORD) {
  const Hold& hold = TheHold();
  if (hold.process && WaitForSingleObject(hold.process.Get(), 0) == WAIT_TIMEOUT) return;
  ReleaseAwake();
}

}  // namespace

void HoldAwakeWhileRunning(tk::Form& form, void* process) {
  ReleaseAwake();
  Hold& hold = TheHold();
  HANDLE own = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &own, SYNCHRONIZE, FALSE, 0)) return;
  hold.process.Reset(own);
  // A thread timer: every modal loop of this thread dispatches it too.
  hold.timer = SetTimer(nullptr, 0, kWatchIntervalMs, &CheckProcess);
  hold.form = &form;
  hold.window = form.Handle();
  form.SetScreenSleepRefused(true);
  tk::KeepSystemAwake(true);
}

void ReleaseAwake() {
  Hold& hold = TheHold();
  if (hold.timer) KillTimer(nullptr, hold.timer);
  hold.timer = 0;
  hold.process.Close();
  if (!hold.form) return;
  if (IsWindow(hold.window)) hold.form->SetScreenSleepRefused(false);
  hold.form = nullptr;
  hold.window = nullptr;
  tk::KeepSystemAwake(false);
}

}  // namespace lumivo
