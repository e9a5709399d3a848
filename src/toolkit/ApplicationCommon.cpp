// The application's bookkeeping, the same on every system.
#include "Application.h"

#include "Form.h"

namespace tk {

bool Application::CreateForm(Form& form) {
  if (!main_form_) {
    main_form_ = &form;
    if (main_form_on_taskbar_) form.SetAppWindow(true);
    // Closing the main form ends the event loop.
    auto own = form.OnClosed;
    form.OnClosed = [this, own] {
      if (own) own();
      Terminate();
    };
  }
  return form.CreateWindowHandle();
}

void Application::HandOverReached(const std::wstring& file) {
  if (main_form_ && main_form_->Handle()) {
    main_form_->Show();
    main_form_->Activate();
  }
  if (!file.empty() && OnHandOver) OnHandOver(file);
}

Application& TheApplication() {
  static Application application;
  return application;
}

}  // namespace tk
