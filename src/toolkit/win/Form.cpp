/*
 * Wraps one top-level window and can be set up before that window exists. Until then bounds and
 * caption live in fields, which CreateWindowHandle uses; afterwards they are read from the system.
 * Messages come back into the same object through the window procedure, so a resize can run
 * handlers before it returns, and hwnd_ may be null by then. events_muted_ holds handlers back
 * while the window is made or torn down, and program_sizing_ marks sizes set by the program rather
 * than by the user.
 */
#include "Form.h"

#include <windows.h>

#include <utility>

#include "FormWindowProc.h"
#include "Geometry.h"
#include "Menu.h"

namespace tk {

namespace {

// In screen coordinates, frame included.
RECT OuterRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Left and top of a client rectangle are 0, so right and bottom serve as width and height
// throughout.
RECT ClientArea(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// GetDpiForWindow where the system has it (Windows 10 and later).
int WindowDpi(HWND hwnd) {
  using DpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once, on the first call; null on systems without the function.
  static const auto dpiForWindow = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC proc = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    return reinterpret_cast<DpiForWindowFn>(reinterpret_cast<void*>(proc));
  }();
  if (dpiForWindow) {
    if (const UINT dpi = dpiForWindow(hwnd)) return static_cast<int>(dpi);
  }
  // The screen's value stands in when the function is absent or returns 0, and 96 (100 % scaling)
  // when that fails too.
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The bits SetBorderStyle takes off before it adds the new style's own; others, such as
// WS_VISIBLE, survive the change.
constexpr DWORD kFrameBits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

DWORD StyleFor(BorderStyle border) {
  // Our painting leaves any child window alone (the player may draw into one).
  return WS_CLIPCHILDREN | (border == BorderStyle::None ? WS_POPUP : WS_OVERLAPPEDWINDOW);
}

}  // namespace

Form::Form() = default;

Form::~Form() {
  // The derived form is gone by now: none of its handlers may run.
  ClearHandlers();
  posted_.clear();
  after_paint_.clear();
  events_muted_ = true;
  // Destruction sends WM_DESTROY, which takes the menu off first, and WM_NCDESTROY, which clears
  // hwnd_.
  if (hwnd_) DestroyWindow(hwnd_);
  // The menu object can outlive the form and must not keep a pointer to it.
  if (menu_ && menu_->owner_ == this) menu_->owner_ = nullptr;
  // Comes after the window is gone, since erasing the background uses this brush.
  if (brush_) DeleteObject(static_cast<HBRUSH>(brush_));
}

// Does nothing when the window already exists. The window is created hidden; ShowNative brings it
// up.
bool Form::CreateWindowHandle() {
  if (hwnd_) return true;
  if (!RegisterFormClass()) return false;
  const DWORD style = StyleFor(border_style_);
  const DWORD ex_style = app_window_ ? WS_EX_APPWINDOW : 0;
  HMENU menu = menu_ ? menu_->Handle() : nullptr;
  int width = initial_width_;
  int height = initial_height_;
  // A client side of 0 or more wins over the stored outer side; a negative one means not set. With
  // a frame 16 pixels wider than the client area, a client width of 640 gives an outer width of
  // 656.
  if (initial_client_width_ >= 0 || initial_client_height_ >= 0) {
    RECT r{0, 0, initial_client_width_ >= 0 ? initial_client_width_ : 0,
           initial_client_height_ >= 0 ? initial_client_height_ : 0};
    AdjustWindowRectEx(&r, style, menu != nullptr, ex_style);
    if (initial_client_width_ >= 0) width = r.right - r.left;
    if (initial_client_height_ >= 0) height = r.bottom - r.top;
  }
  // Sizing messages sent during creation must not reach OnResize before OnCreate has run.
  events_muted_ = true;
  // The last argument hands this object to the window procedure, which sets hwnd_ at WM_NCCREATE,
  // before the call returns.
  HWND hwnd = CreateWindowExW(ex_style, FormClassName(), caption_.c_str(), style, initial_left_, initial_top_, width,
                              height, nullptr, menu, GetModuleHandleW(nullptr), this);
  events_muted_ = false;
  if (!hwnd) return false;
  dpi_ = WindowDpi(hwnd);
  ApplyAcceptFiles();
  const RECT client = ClientArea(hwnd);
  // OnSize compares against these and reports only a real change.
  last_client_width_ = client.right;
  last_client_height_ = client.bottom;
  // Runs last, so the handler finds a window with its DPI and client size already recorded.
  if (OnCreate) OnCreate(this);
  return true;
}

// Needs an existing window, as DestroyNative does.
void Form::ShowNative() {
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

void Form::DestroyNative() { DestroyWindow(hwnd_); }

// Queues the work and posts one message for it; RunPosted takes one item per message, in order.
// False means the work will not run.
bool Form::Post(std::function<void()> work) {
  if (!hwnd_ || !work) return false;
  posted_.push_back(std::move(work));
  if (PostMessageW(hwnd_, kRunPostedMessage, 0, 0)) return true;
  // No message will come for this item, so it leaves the queue to keep both in step.
  posted_.pop_back();
  return false;
}

// Calls made before the timer fires share it: one tick runs the whole queue.
bool Form::PostAfterPaint(std::function<void()> work) {
  if (!hwnd_ || !work) return false;
  after_paint_.push_back(std::move(work));
  // WM_TIMER is made only when nothing else, the paint included, waits.
  if (SetTimer(hwnd_, kAfterPaintTimer, USER_TIMER_MINIMUM, nullptr)) return true;
  after_paint_.pop_back();
  return false;
}

void Form::RunAfterPaint() {
  std::deque<std::function<void()>> work;
  // Work that an item adds goes into the emptied queue and waits for the next timer.
  work.swap(after_paint_);
  for (auto& item : work) {
    // Asked before each item because an earlier one may have destroyed the window; the remaining
    // items are then dropped.
    if (events_muted_ || !hwnd_) return;
    item();
  }
}

void Form::RunPosted() {
  if (posted_.empty()) return;
  // Taken off first: the work may post again or run a modal loop.
  std::function<void()> work = std::move(posted_.front());
  posted_.pop_front();
  // Work that comes up while events are muted is dropped, not put off.
  if (!events_muted_) work();
}

bool Form::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Form::Activate() {
  if (hwnd_) SetActiveWindow(hwnd_);
}

void Form::SetTopmost(bool on) {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

bool Form::IsLive(NativeWindow window) { return window != nullptr && IsWindow(window) != FALSE; }

// Sent, not posted: the close request has been handled when this returns.
void Form::Close() {
  if (hwnd_) SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

std::wstring Form::Caption() const {
  if (!hwnd_) return caption_;
  const int length = GetWindowTextLengthW(hwnd_);
  // Room for the null that GetWindowTextW writes; the resize then cuts the text to the count it
  // returns, which leaves the null out.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, &text[0], length + 1)));
  return text;
}

void Form::SetCaption(const std::wstring& caption) {
  // An unchanged caption is not set again: setting it repaints the caption bar.
  if (hwnd_ && caption == Caption()) {
    caption_ = caption;
    return;
  }
  caption_ = caption;
  if (hwnd_) SetWindowTextW(hwnd_, caption_.c_str());
}

void Form::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  // OnEraseBackground makes a brush for the new colour when it next needs one.
  if (brush_) {
    DeleteObject(static_cast<HBRUSH>(brush_));
    brush_ = nullptr;
  }
  // Children that paint the form's colour follow it.
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int Form::ClientWidth() const {
  if (!hwnd_) return initial_client_width_ >= 0 ? initial_client_width_ : 0;
  return ClientArea(hwnd_).right;
}

int Form::ClientHeight() const {
  if (!hwnd_) return initial_client_height_ >= 0 ? initial_client_height_ : 0;
  return ClientArea(hwnd_).bottom;
}

void Form::SetClientWidth(int width) {
  if (!hwnd_) {
    initial_client_width_ = width;
    return;
  }
  // The outer width changes by the same amount as the client width: with 656 outside and 640
  // inside, asking for 800 sets 816.
  const int current = ClientWidth();
  if (width == current) return;
  const RECT outer = OuterRect(hwnd_);
  // WM_SIZE, and so OnResize, arrives from inside this call.
  ResizeWindow(0, 0, outer.right - outer.left + width - current, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetClientHeight(int height) {
  if (!hwnd_) {
    initial_client_height_ = height;
    return;
  }
  const int current = ClientHeight();
  if (height == current) return;
  const RECT outer = OuterRect(hwnd_);
  ResizeWindow(0, 0, outer.right - outer.left, outer.bottom - outer.top + height - current,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both sides change in one resize, so OnResize does not see the new width with the old height.
void Form::SetClientSize(int width, int height) {
  if (!hwnd_) {
    initial_client_width_ = width;
    initial_client_height_ = height;
    return;
  }
  MoveForClient(0, 0, width, height, false);
}

// Gives the client area the wanted size, at left and top when move is true, else at the window's
// present position.
void Form::MoveForClient(int left, int top, int width, int height, bool move) {
  const RECT client = ClientArea(hwnd_);
  const RECT outer = OuterRect(hwnd_);
  if (!move) {
    left = outer.left;
    top = outer.top;
  }
  if (client.right == width && client.bottom == height && outer.left == left && outer.top == top) return;
  // Title bar, borders and menu bar together; compared again at the end to notice a menu bar that
  // changed its number of rows.
  const int frame_height = outer.bottom - outer.top - client.bottom;
  const RECT next = {left, top, left + outer.right - outer.left + width - client.right,
                     top + outer.bottom - outer.top + height - client.bottom};
  // Nothing is redrawn by the move itself; the calls below repaint the window and the area it
  // uncovered.
  ResizeWindow(next.left, next.top, next.right - next.left, next.bottom - next.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // OnResize may have run inside the resize and destroyed the window.
  if (!hwnd_) return;
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // What the window no longer covers, for a desktop that is not composed.
  if (next.left > outer.left || next.top > outer.top || next.right < outer.right || next.bottom < outer.bottom) {
    RedrawWindow(nullptr, &outer, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  // A menu bar that wraps differently at the new width takes height from the client area.
  if (Height() - ClientHeight() != frame_height && ClientWidth() == width) SetClientHeight(height);
}

int Form::Left() const { return hwnd_ ? OuterRect(hwnd_).left : initial_left_; }
int Form::Top() const { return hwnd_ ? OuterRect(hwnd_).top : initial_top_; }

int Form::Width() const {
  if (!hwnd_) return initial_width_;
  const RECT r = OuterRect(hwnd_);
  return r.right - r.left;
}

int Form::Height() const {
  if (!hwnd_) return initial_height_;
  const RECT r = OuterRect(hwnd_);
  return r.bottom - r.top;
}

lumivo::ScreenBox Form::WorkArea() const {
  // Without a window, the point 0,0 picks the primary monitor.
  HMONITOR monitor = hwnd_ ? MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) {
    // The primary monitor's work area is the fallback.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  }
  const RECT& r = info.rcWork;
  return lumivo::ScreenBox{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Gives client coordinates, which can be negative or past the edges when the pointer is outside.
// On false, x and y are left as they were.
bool Form::PointerPosition(int& x, int& y) const {
  POINT at{};
  if (!hwnd_ || !GetCursorPos(&at) || !ScreenToClient(hwnd_, &at)) return false;
  x = at.x;
  y = at.y;
  return true;
}

bool Form::Maximized() const { return hwnd_ && IsZoomed(hwnd_); }
bool Form::Minimized() const { return hwnd_ && IsIconic(hwnd_); }

// Without a window the values wait for creation, where a stored client size still overrides the
// width or height given here.
void Form::SetOuterBounds(int left, int top, int width, int height) {
  if (!hwnd_) {
    initial_left_ = left;
    initial_top_ = top;
    initial_width_ = width;
    initial_height_ = height;
    return;
  }
  if (left == Left() && top == Top() && width == Width() && height == Height()) return;
  ResizeWindow(left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// While the flag is set, OnGetMinMaxInfo raises the size limit, so the program can make the window
// larger than the desktop.
void Form::ResizeWindow(int left, int top, int width, int height, unsigned flags) {
  // The old value is put back rather than false: OnResize may call this again from inside
  // SetWindowPos, and the outer call must still count as the program's when the inner one returns.
  const bool outer_call = program_sizing_;
  program_sizing_ = true;
  SetWindowPos(hwnd_, nullptr, left, top, width, height, flags);
  program_sizing_ = outer_call;
}

void Form::SetBorderStyle(BorderStyle style) {
  if (style == border_style_) return;
  // Set first: the resize that the frame change raises sees the new style.
  border_style_ = style;
  if (!hwnd_) return;
  HWND hwnd = hwnd_;
  LONG_PTR bits = GetWindowLongPtrW(hwnd, GWL_STYLE);
  bits &= ~static_cast<LONG_PTR>(kFrameBits | WS_POPUP);
  bits |= static_cast<LONG_PTR>(StyleFor(style));
  // The new bits alone do not refresh the frame; that takes the SWP_FRAMECHANGED call below.
  SetWindowLongPtrW(hwnd, GWL_STYLE, bits);
  // Same window, same outer rectangle: only the frame is worked out again.
  const bool outer_call = program_sizing_;
  program_sizing_ = true;
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  program_sizing_ = outer_call;
}

void Form::SetMenu(MainMenu* menu) {
  if (menu == menu_) return;
  // Owner links are one to one: the old menu forgets this form, and a form that had the new menu
  // loses it first.
  if (menu_ && menu_->owner_ == this) menu_->owner_ = nullptr;
  if (menu && menu->owner_ && menu->owner_ != this) menu->owner_->MenuGone();
  menu_ = menu;
  if (menu_) menu_->owner_ = this;
  // ::SetMenu keeps the outer rectangle and never destroys the menu it takes off.
  if (hwnd_) ::SetMenu(hwnd_, menu_ ? menu_->Handle() : nullptr);
}

// Clears this form's side only; the menu's owner_ is left to the caller.
void Form::MenuGone() {
  const bool muted = events_muted_;
  // Taking the bar off changes the client height. OnSize still records the new height, but
  // OnResize is not raised.
  events_muted_ = true;
  if (hwnd_ && GetMenu(hwnd_)) ::SetMenu(hwnd_, nullptr);
  events_muted_ = muted;
  menu_ = nullptr;
}

// Centres on the virtual screen, which spans all monitors and may start at negative coordinates.
void Form::CentreOnFirstShow() {
  const RECT outer = OuterRect(hwnd_);
  const int left = lumivo::CentreOnFirstShow(GetSystemMetrics(SM_XVIRTUALSCREEN),
                                             GetSystemMetrics(SM_CXVIRTUALSCREEN), outer.right - outer.left);
  const int top = lumivo::CentreOnFirstShow(GetSystemMetrics(SM_YVIRTUALSCREEN),
                                            GetSystemMetrics(SM_CYVIRTUALSCREEN), outer.bottom - outer.top);
  // The zero width and height are ignored because of SWP_NOSIZE.
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tk
