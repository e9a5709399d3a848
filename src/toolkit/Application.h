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

  // One program of this name per user session. True when another one runs
  // and was handed `file` (a full name; empty: it just comes to the front),
  // so this start ends here. False when this one is the first (later starts
  // then reach OnHandOver) or when the system cannot tell (no session bus
  // on Linux): a window of its own then.
  bool HandOverToFirst(const std::wstring& name, const std::wstring& file);
  // A later start handed over its file (never empty); the main form has
  // already come to the front.
  std::function<void(const std::wstring& file)> OnHandOver;
  // The platform's word that a later start reached us (empty: no file).
  void HandOverReached(const std::wstring& file);

 private:
  bool DispatchOne();
  std::wstring title_;
  bool main_form_on_taskbar_ = false;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
};

Application& TheApplication();

}  // namespace tk
