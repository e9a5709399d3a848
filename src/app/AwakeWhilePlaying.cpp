#include "AwakeWhilePlaying.h"

#include "SystemAwake.h"

namespace lumivo {

namespace {

struct Hold {
  tk::Form* form = nullptr;
  // A form freed without Destroy() takes its window along: then it is not
  // touched again.
  NativeWindow window = nullptr;
};

Hold& TheHold() {
  static Hold hold;
  return hold;
}

}  // namespace

void HoldAwake(tk::Form& form) {
  ReleaseAwake();
  Hold& hold = TheHold();
  hold.form = &form;
  hold.window = form.Handle();
  form.SetScreenSleepRefused(true);
  tk::KeepSystemAwake(true);
}

void ReleaseAwake() {
  Hold& hold = TheHold();
  if (!hold.form) return;
  if (tk::Form::IsLive(hold.window)) hold.form->SetScreenSleepRefused(false);
  hold.form = nullptr;
  hold.window = nullptr;
  tk::KeepSystemAwake(false);
}

}  // namespace lumivo
