// The application object: title, main form, event loop.
#pragma once
#include <functional>
#include <string>

namespace tk {

class Form;

class Application {
 public:
  // Registers window classes and common controls.
  void Initialize();
  const std::wstring& Title() const { return title_; }
  void SetTitle(const std::wstring& title) { title_ = title; }
  // The main form owns the program's taskbar button.
  bool MainFormOnTaskBar() const { return main_form_on_taskbar_; }
  void SetMainFormOnTaskBar(bool on) { main_form_on_taskbar_ = on; }

  // Makes the form's window; the first form made becomes the main form.
  bool CreateForm(Form& form);
  Form* MainForm() const { return main_form_; }

  // Shows the main form and dispatches messages until it closes.
  void Run();
  // Dispatches every waiting message once, then returns.
  void ProcessMessages();
  // Dispatches messages as they come until the waitable handle is signalled
  // (true), or until stop() holds or the application is terminated (false).
  // The handle is the system's: a kernel object on Windows; on POSIX it
  // points at a file descriptor that turns readable.
  bool ProcessMessagesUntil(void* handle, const std::function<bool()>& stop);
  // Ends Run's loop.
  void Terminate();
  bool Terminated() const { return terminated_; }

 private:
  bool DispatchOne();
  std::wstring title_;
  bool main_form_on_taskbar_ = false;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
};

Application& TheApplication();

}  // namespace tk
