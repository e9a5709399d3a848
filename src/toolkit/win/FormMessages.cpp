// The form's window class, window procedure and message handlers.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "Controls.h"
#include "FocusKeys.h"
#include "Form.h"
#include "FormWindowProc.h"
#include "Keys.h"
#include "MediaKeys.h"
#include "Menu.h"
#include "Screen.h"

namespace tk {

namespace {

constexpr wchar_t kFormClassName[] = L"LumivoForm";
constexpr LONG kLargestWindowSide = 0x7FFF;  // far above any screen, within 16-bit window coordinates

// The controls Tab stops at, in the order they were made: the child
// windows depth first, in the system's order of siblings (oldest first).
void CollectTabStops(HWND parent, std::vector<Control*>& stops) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Control* control = Control::FromHandle(child);
    if (!control) continue;
    if (control->TabStop() && control->Visible() && control->Enabled() && IsWindowVisible(child)) {
      stops.push_back(control);
    }
    CollectTabStops(child, stops);
  }
}

// Tab's move: the next stop after the focused control, or the first when
// the window itself has the keyboard; around at the ends.
void MoveFocus(const Form& form, bool forward) {
  std::vector<Control*> stops;
  CollectTabStops(form.Handle(), stops);
  if (stops.empty()) return;
  const auto at = std::find(stops.begin(), stops.end(), form.FocusedControl());
  size_t next = forward ? 0 : stops.size() - 1;
  if (at != stops.end()) {
    const size_t now = static_cast<size_t>(at - stops.begin());
    next = forward ? (now + 1) % stops.size() : (now + stops.size() - 1) % stops.size();
  }
  stops[next]->SetFocus();
}

HICON LoadMainIcon(HINSTANCE instance, int size_metric) {
  const int size = GetSystemMetrics(size_metric);
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace

const wchar_t* FormClassName() { return kFormClassName; }

Form* FormFromHandle(HWND window) {
  wchar_t name[32] = {};
  if (!window || !GetClassNameW(window, name, 32) || lstrcmpW(name, kFormClassName) != 0) return nullptr;
  return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool RegisterFormClass() {
  static const ATOM atom = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the second press of a double click would count as a new press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &FormWindowProc::Proc;
    wc.hInstance = instance;
    wc.hIcon = LoadMainIcon(instance, SM_CXICON);
    wc.hIconSm = LoadMainIcon(instance, SM_CXSMICON);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // WM_ERASEBKGND paints the form's colour
    wc.lpszClassName = kFormClassName;
    return RegisterClassExW(&wc);
  }();
  return atom != 0;
}

LRESULT CALLBACK FormWindowProc::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Form* form = nullptr;
  if (msg == WM_NCCREATE) {
    form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    if (form) form->hwnd_ = hwnd;
  } else {
    form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!form) return DefWindowProcW(hwnd, msg, wparam, lparam);
  return form->HandleMessage(msg, wparam, lparam);
}

intptr_t Form::HandleMessage(unsigned msg, uintptr_t wparam, intptr_t lparam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_ERASEBKGND:
      return OnEraseBackground(wparam);
    case WM_SIZE:
      return OnSize();
    case WM_KEYDOWN:
      // A browser, volume or media key left unused becomes the system's app command.
      if (!OnKey(wparam, lparam, false) && lumivo::AppCommandOfKey(static_cast<uint16_t>(wparam)) != 0) break;
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 and Alt+letter menu access need the default handling.
      if (OnKey(wparam, lparam, true)) return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (swallow_char_) {
        swallow_char_ = false;
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      OnLeftDown();
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(lparam);
      return 0;
    case WM_CAPTURECHANGED:
      left_pressed_ = false;
      break;
    case WM_COMMAND:
      // A control's notification, else a menu command.
      if (lparam != 0) {
        Control::Notify(msg, wparam, lparam);
        return 0;
      }
      return OnCommand(wparam);
    case WM_HSCROLL:
      if (lparam != 0 && Control::Notify(msg, wparam, lparam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      if (!events_muted_ && OnMouseWheel) {
        OnMouseWheel(this, GET_WHEEL_DELTA_WPARAM(wparam));
        return 0;
      }
      break;
    case WM_DPICHANGED:
      OnDpiChange(LOWORD(wparam));
      return 0;
    case WM_APPCOMMAND:
      if (OnAppCommandMessage(lparam)) return TRUE;
      break;
    case WM_SYSCOMMAND:
      if (RefusesSysCommand(wparam, lparam)) return 0;
      break;
    case WM_DROPFILES:
      OnDrop(wparam);
      return 0;
    case kRunPostedMessage:
      RunPosted();
      return 0;
    case WM_TIMER:
      // Timer messages come after the paint: see PostAfterPaint.
      if (wparam == kAfterPaintTimer) {
        KillTimer(hwnd, kAfterPaintTimer);
        RunAfterPaint();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (OnSetCursor(lparam)) return TRUE;
      break;
    case WM_GETMINMAXINFO:
      DefWindowProcW(hwnd, msg, wparam, lparam);
      OnGetMinMaxInfo(lparam);
      return 0;
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
    case WM_DESTROY:
      OnWindowDestroying();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      ForgetWindow();
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Form::OnDpiChange(unsigned dpi) {
  // The suggested rectangle is not taken: the video area keeps its pixels,
  // and the handler sizes the window for what changed around it.
  if (dpi == 0 || static_cast<int>(dpi) == dpi_) return;
  dpi_ = static_cast<int>(dpi);
  if (!events_muted_ && OnDpiChanged) OnDpiChanged(this, dpi_);
}

intptr_t Form::OnEraseBackground(uintptr_t dc) {
  HBRUSH brush;
  if (IsSystemColor(color_)) {
    brush = GetSysColorBrush(static_cast<int>(color_ & 0xFFu));
  } else {
    if (!brush_) brush_ = CreateSolidBrush(color_);
    brush = static_cast<HBRUSH>(brush_);
  }
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(reinterpret_cast<HDC>(dc), &client, brush);
  return 1;
}

intptr_t Form::OnSize() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (client.right == last_client_width_ && client.bottom == last_client_height_) return 0;
  last_client_width_ = client.right;
  last_client_height_ = client.bottom;
  // The handler may set the size again; that nests a further WM_SIZE here.
  if (!events_muted_ && OnResize) OnResize(this);
  return 0;
}

Control* Form::FocusedControl() const {
  HWND focus = GetFocus();
  if (!hwnd_ || !focus || focus == hwnd_ || !IsChild(hwnd_, focus)) return nullptr;
  return Control::FromHandle(focus);
}

void Form::FocusWindow() {
  if (hwnd_ && GetFocus() != hwnd_) ::SetFocus(hwnd_);
}

bool Form::OnKey(uintptr_t key, intptr_t, bool system) {
  uint16_t code = static_cast<uint16_t>(key);
  const ShiftState shift{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
  swallow_char_ = false;
  // The default procedure would make an app command of this key, but it never sees our keys.
  if (const uint16_t command = lumivo::AppCommandOfKey(code); command != 0) {
    if (SamePress(command, true)) return true;
    if (RaiseAppCommand(command)) return true;
  }
  // Tab walks the controls; Shift+Tab walks them back.
  if (!system && lumivo::RouteKey(lumivo::FocusKind::kNone, code, shift.shift, shift.ctrl, shift.alt) ==
                     lumivo::KeyRoute::kMoveFocus) {
    MoveFocus(*this, !shift.shift);
    return true;
  }
  if (menu_) {
    const ShortCutValue value = lumivo::MakeShortCut(code, shift.shift, shift.ctrl, shift.alt);
    if (MenuItem* item = value != 0 ? menu_->FindByShortCut(value) : nullptr) {
      swallow_char_ = true;
      item->Click();
      return true;
    }
  }
  if (events_muted_ || !OnKeyDown) return false;
  OnKeyDown(this, code, shift);
  return code == 0;  // a handler that clears the key has used it up
}

void Form::OnLeftDown() {
  left_pressed_ = true;
  SetCapture(hwnd_);
}

void Form::OnLeftUp(intptr_t lparam) {
  const bool pressed = left_pressed_;
  left_pressed_ = false;
  if (GetCapture() == hwnd_) ReleaseCapture();
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (pressed && PtInRect(&client, at) && !events_muted_ && OnClick) OnClick(this);
}

intptr_t Form::OnCommand(uintptr_t wparam) {
  // Menu commands only: notification code 0.
  if (HIWORD(wparam) != 0 || !menu_) return 0;
  if (MenuItem* item = menu_->FindByCommand(LOWORD(wparam))) item->Click();
  return 0;
}

bool Form::OnSetCursor(intptr_t lparam) {
  if (LOWORD(lparam) != HTCLIENT) return false;
  const bool busy = TheScreen().GetCursor() != Cursor::Default;
  ::SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
  return true;
}

void Form::OnGetMinMaxInfo(intptr_t lparam) {
  // The default limit is about the desktop's size; a size set by the program
  // (a portrait video's fit) may go beyond it. The user's drags keep it.
  if (!program_sizing_) return;
  auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
  info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, kLargestWindowSide);
  info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, kLargestWindowSide);
}

void Form::OnWindowDestroying() {
  events_muted_ = true;
  // The window would destroy its menu with it; the MainMenu owns that menu.
  if (GetMenu(hwnd_)) ::SetMenu(hwnd_, nullptr);
}

void Form::ForgetWindow() {
  hwnd_ = nullptr;
  events_muted_ = false;
  left_pressed_ = false;
  swallow_char_ = false;
  shown_before_ = false;
  posted_.clear();
  after_paint_.clear();
  last_client_width_ = -1;
  last_client_height_ = -1;
}

}  // namespace tk
