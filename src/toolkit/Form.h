// A top-level window with the properties and events a form needs.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Color.h"
#include "Geometry.h"
#include "NativeTypes.h"
#include "Object.h"

namespace tk {

class MainMenu;
class Control;

enum class BorderStyle { Sizeable, None };

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class Form : public Object {
 public:
  Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  // Destroys the native window without raising OnDestroy; call Destroy() first.
  ~Form() override;

  // Creates the native window hidden at 0,0 with the current properties,
  // then raises OnCreate. False when the window could not be made.
  bool CreateWindowHandle();
  // Raises OnDestroy while the window still exists, then destroys it.
  void Destroy();
  NativeWindow Handle() const { return hwnd_; }

  // Shows the window; the first show centres it on the virtual screen.
  void Show();
  bool Visible() const;
  // Asks the window to close, as the close button does.
  void Close();
  // Brings the window to the front and gives it the keyboard.
  void Activate();
  // The control that holds the keyboard focus; null while the window does.
  Control* FocusedControl() const;
  // Takes the keyboard back from any control to the window itself.
  void FocusWindow();
  // Above every window that is not itself topmost (full screen).
  void SetTopmost(bool on);
  // The window still exists (a form freed without Destroy() takes it along).
  static bool IsLive(NativeWindow window);

  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
  Color GetColor() const { return color_; }
  void SetColor(Color color);

  int ClientWidth() const;
  int ClientHeight() const;
  // Keep the top-left corner; raise OnResize from inside when the size changes.
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // Both sides in one move of the window (one OnResize), keeping its top-left
  // corner. The window is painted afresh from the event loop, not inside the
  // move: under Wine each move of a shown window costs a repaint of its
  // frame and menu bar, and that repaint several times the move itself.
  void SetClientSize(int width, int height);
  // The same, and the outer top-left corner to left, top in that one move.
  void SetClientBounds(int left, int top, int width, int height);
  // True while the program's own setters size the window (an OnResize raised
  // from inside one); false for a size the user or the window manager gave.
  bool SizingItself() const { return program_sizing_; }

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);

  // The work area (the screen less its taskbars) of the monitor that holds
  // most of the window, or of the nearest; the primary's without a window.
  lumivo::ScreenBox WorkArea() const;
  // The mouse pointer in client coordinates (it may lie outside the client).
  bool PointerPosition(int& x, int& y) const;
  // Dots per inch of the monitor the window is on (96 is 100 %).
  int Dpi() const { return dpi_; }
  // Maximized or minimized by the user or the system (IsZoomed, IsIconic).
  bool Maximized() const;
  bool Minimized() const;

  // Changed in place: the native window and its outer rectangle stay.
  BorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(BorderStyle style);
  MainMenu* Menu() const { return menu_; }
  // Null detaches the menu bar.
  void SetMenu(MainMenu* menu);

  // Gives the window its own taskbar button (set before CreateWindowHandle).
  void SetAppWindow(bool on) { app_window_ = on; }

  // Takes files dropped from the shell, also from an Explorer that runs
  // with less privilege than we do.
  void SetAcceptFiles(bool on);
  bool AcceptFiles() const { return accept_files_; }
  // While set, the window refuses the screen saver and the monitor's power-down.
  void SetScreenSleepRefused(bool on) { screen_sleep_refused_ = on; }
  bool ScreenSleepRefused() const { return screen_sleep_refused_; }
  // Runs work from the event loop after the messages already waiting; work
  // still waiting when the window goes is dropped. False without a window.
  bool Post(std::function<void()> work);
  // The same, once the window has also painted what is due: work that need
  // not hold up the window's first picture.
  bool PostAfterPaint(std::function<void()> work);

  std::function<void(Object* sender)> OnCreate;
  std::function<void(Object* sender)> OnDestroy;
  std::function<void(Object* sender)> OnClick;
  std::function<void(Object* sender)> OnResize;
  std::function<void(Object* sender, uint16_t& key, ShiftState shift)> OnKeyDown;
  // The full names of the files of one drop, in the order they came.
  std::function<void(Object* sender, const std::vector<std::wstring>& files)> OnDropFiles;
  // An app command (APPCOMMAND_...), from WM_APPCOMMAND or from a key that
  // stands for one; true when used, else the system acts on it.
  std::function<bool(Object* sender, uint16_t command)> OnAppCommand;
  // The mouse wheel turned over the window: delta in 120ths of a notch, up positive.
  std::function<void(Object* sender, int delta)> OnMouseWheel;
  // The window came to a monitor of another DPI (already in Dpi()).
  std::function<void(Object* sender, int dpi)> OnDpiChanged;
  // Raised after the window has closed (main window: the event loop ends).
  std::function<void()> OnClosed;

 private:
  friend struct FormWindowProc;  // the static window procedure finds us from the handle
  friend class MainMenu;         // a dying menu bar takes itself off the window
  intptr_t HandleMessage(unsigned msg, uintptr_t wparam, intptr_t lparam);

  intptr_t OnEraseBackground(uintptr_t dc);
  intptr_t OnSize();
  bool OnKey(uintptr_t key, intptr_t lparam, bool system);
  void OnLeftDown();
  void OnLeftUp(intptr_t lparam);
  intptr_t OnCommand(uintptr_t wparam);
  bool OnSetCursor(intptr_t lparam);
  void OnDrop(uintptr_t drop);
  bool OnAppCommandMessage(intptr_t lparam);
  bool RaiseAppCommand(uint16_t command);
  bool RefusesSysCommand(uintptr_t command, intptr_t lparam) const;
  void RunPosted();
  void RunAfterPaint();
  void ApplyAcceptFiles();
  void OnGetMinMaxInfo(intptr_t lparam);
  void OnDpiChange(unsigned dpi);
  void OnCloseRequest();
  void ClearHandlers();
  void ShowNative();
  void DestroyNative();
  void OnWindowDestroying();
  void ForgetWindow();
  void MenuGone();

  void SetOuterBounds(int left, int top, int width, int height);
  void MoveForClient(int left, int top, int width, int height, bool move);
  // SetWindowPos for the size setters, free of the screen-sized tracking limit.
  void ResizeWindow(int left, int top, int width, int height, unsigned flags);
  void CentreOnFirstShow();

  NativeWindow hwnd_ = nullptr;
  // What the platform's window keeps beside its handle.
  struct Parts;
  Parts* parts_ = nullptr;
  std::wstring caption_;
  Color color_ = clBtnFace;
  void* brush_ = nullptr;  // cached HBRUSH for an RGB colour
  BorderStyle border_style_ = BorderStyle::Sizeable;
  MainMenu* menu_ = nullptr;
  bool app_window_ = false;
  bool accept_files_ = false;
  bool screen_sleep_refused_ = false;
  int dpi_ = 96;
  std::deque<std::function<void()>> posted_;
  std::deque<std::function<void()>> after_paint_;
  bool shown_before_ = false;
  bool left_pressed_ = false;
  int last_client_width_ = -1;
  int last_client_height_ = -1;
  // Events stay silent while the window is being made or torn down.
  bool events_muted_ = false;
  bool destroying_ = false;
  // The character message of a key used as a menu shortcut is dropped.
  bool swallow_char_ = false;
  // The app command a media key last ran, when, and whether its key-down or
  // the system's app command message ran it: the other of the same press
  // must not run it again.
  uint16_t key_command_ = 0;
  uint32_t key_command_at_ = 0;
  bool key_command_by_key_ = false;
  bool SamePress(uint16_t command, bool byKey);
  // Set while our own setters size the window (see OnGetMinMaxInfo).
  bool program_sizing_ = false;
  // Bounds asked for before the window exists; -1 client means "not set".
  int initial_left_ = 0;
  int initial_top_ = 0;
  int initial_width_ = 400;
  int initial_height_ = 300;
  int initial_client_width_ = -1;
  int initial_client_height_ = -1;
};

}  // namespace tk
