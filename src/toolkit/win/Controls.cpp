#include "Controls.h"

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <utility>
#include <vector>

#include "AccessibleOverlay.h"
#include "DecimalText.h"
#include "FocusKeys.h"
#include "Form.h"
#include "FormWindowProc.h"
#include "PlaybackStrip.h"

namespace tk {

namespace {

constexpr wchar_t kControlProperty[] = L"LumivoControl";

HWND RootOf(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  return root != window ? root : nullptr;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP || message == WM_SYSCHAR || message == WM_DEADCHAR || message == WM_SYSDEADCHAR;
}

// The control the keyboard was moved to (by Tab), while it keeps the focus.
HWND keyboard_focus = nullptr;
// The control a mouse press went to, until the focus has gone back.
HWND mouse_pressed = nullptr;

// Names given for readers, by window: a button's or label's own text is
// what they show, so a name of its own lives beside the window.
std::vector<std::pair<HWND, std::wstring>>& GivenNames() {
  static std::vector<std::pair<HWND, std::wstring>> names;
  return names;
}

const std::wstring* GivenName(HWND window) {
  for (const auto& entry : GivenNames()) {
    if (entry.first == window) return &entry.second;
  }
  return nullptr;
}

void ForgetName(HWND window) {
  auto& names = GivenNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].first == window) {
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

constexpr wchar_t kValueUnitProperty[] = L"LumivoValueUnit";

bool IsDown(int key) { return GetKeyState(key) < 0; }

// The focus goes back to the window before it would be lost with a
// control that is disabled or hidden while it holds it.
void KeepFocusFrom(HWND window) {
  HWND focus = GetFocus();
  if (!focus || (focus != window && !IsChild(window, focus))) return;
  if (HWND root = RootOf(window)) SetFocus(root);
}

// Gives the focus to a control from the keyboard, and shows it there.
void FocusFromKeyboard(HWND window) {
  if (!window || !IsWindowVisible(window) || !IsWindowEnabled(window)) return;
  SetFocus(window);
  if (GetFocus() != window) return;
  keyboard_focus = window;
  // Focus rectangles stay hidden until the keyboard is used.
  if (HWND root = RootOf(window)) SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

}  // namespace

// The window procedure put in front of each control's own; the common
// controls' subclassing helpers would tie start-up to loading their library.
struct ControlProc {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* control = static_cast<Control*>(GetPropW(window, kControlProperty));
    if (!control || control->hwnd_ != window) return DefWindowProcW(window, message, wparam, lparam);
    return control->HandleMessage(message, wparam, lparam);
  }

  static lumivo::FocusKind KindOf(const Control& control) {
    if (dynamic_cast<const TrackBar*>(&control)) return lumivo::FocusKind::kSlider;
    if (dynamic_cast<const Button*>(&control)) return lumivo::FocusKind::kButton;
    return lumivo::FocusKind::kNone;
  }

  // A key at a control moved to by Tab that the control keeps: Esc gives
  // the focus back to the window, a trackbar takes the arrows (Up and Down
  // as more and less, as the window's own Up and Down are), a button Space
  // and Return. True when used here.
  static bool KeptKey(Control& control, unsigned message, WPARAM wparam, LPARAM lparam, intptr_t& result) {
    if (message != WM_KEYDOWN && message != WM_KEYUP) return false;
    const lumivo::KeyRoute route =
        lumivo::RouteKey(KindOf(control), static_cast<uint16_t>(wparam), IsDown(VK_SHIFT), IsDown(VK_CONTROL),
                         IsDown(VK_MENU));
    if (route == lumivo::KeyRoute::kReturnFocus) {
      if (message == WM_KEYDOWN) {
        if (HWND root = RootOf(control.hwnd_)) SetFocus(root);
      }
      result = 0;
      return true;
    }
    if (route != lumivo::KeyRoute::kControl) return false;
    if (wparam == VK_UP) wparam = VK_RIGHT;
    if (wparam == VK_DOWN) wparam = VK_LEFT;
    result = 0;
    // The button control clicks on Space itself, not on Return.
    if (wparam == VK_RETURN) {
      if (message == WM_KEYDOWN) control.Notified(WM_COMMAND, BN_CLICKED);
      return true;
    }
    result = control.CallDefault(message, wparam, lparam);
    return true;
  }
};

intptr_t Control::CallDefault(unsigned message, uintptr_t wparam, intptr_t lparam) {
  return CallWindowProcW(reinterpret_cast<WNDPROC>(default_proc_), hwnd_, message, wparam, lparam);
}

std::wstring Control::CurrentText() const {
  if (!hwnd_) return std::wstring();
  wchar_t text[64] = {};
  const int length = GetWindowTextW(hwnd_, text, 64);
  return std::wstring(text, static_cast<size_t>(length));
}

void Control::ReplaceText(const std::wstring& text) {
  if (!hwnd_ || CurrentText() == text) return;
  SetWindowTextW(hwnd_, text.c_str());
  // The text is the control's name to readers.
  RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_NAMECHANGE);
}

void Control::ReturnFocus() {
  if (GetFocus() != hwnd_ || GetCapture() == hwnd_) return;
  // The keyboard put it here: only the mouse takes it away (a button
  // pressed by Space also captures and releases).
  if (hwnd_ == keyboard_focus && mouse_pressed != hwnd_) return;
  mouse_pressed = nullptr;
  if (HWND root = RootOf(hwnd_)) ::SetFocus(root);
}

void Control::SetAccessibleName(const std::wstring& name) {
  if (!hwnd_) return;
  ForgetName(hwnd_);
  GivenNames().emplace_back(hwnd_, name);
  // A trackbar shows no text: the name is its text too, for any reader that
  // reads the window's text.
  if (dynamic_cast<TrackBar*>(this)) SetWindowTextW(hwnd_, name.c_str());
  RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_NAMECHANGE);
}

void Control::SetTabStop(bool on) {
  tab_stop_ = on;
  if (!hwnd_) return;
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, on ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
}

bool Control::Focused() const { return hwnd_ && GetFocus() == hwnd_; }

void Control::SetFocus() { FocusFromKeyboard(hwnd_); }

Control::~Control() {
  if (!hwnd_) return;
  HWND window = hwnd_;
  Forget();
  DestroyWindow(window);
}

void Control::Forget() {
  if (!hwnd_) return;
  ForgetName(hwnd_);
  RemovePropW(hwnd_, kValueUnitProperty);
  if (keyboard_focus == hwnd_) keyboard_focus = nullptr;
  if (mouse_pressed == hwnd_) mouse_pressed = nullptr;
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(default_proc_));
  RemovePropW(hwnd_, kControlProperty);
  hwnd_ = nullptr;
}

bool Control::CreateChild(NativeWindow parent, const wchar_t* className, uint32_t style, const wchar_t* text) {
  if (hwnd_) return true;
  HWND window = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return false;
  hwnd_ = window;
  SetPropW(window, kControlProperty, this);
  default_proc_ = reinterpret_cast<void*>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc::Proc)));
  return true;
}

Control* Control::FromHandle(NativeWindow window) {
  return window ? static_cast<Control*>(GetPropW(window, kControlProperty)) : nullptr;
}

bool Control::Notify(unsigned message, uintptr_t wparam, intptr_t lparam) {
  Control* control = FromHandle(reinterpret_cast<HWND>(lparam));
  if (!control) return false;
  control->Notified(message, message == WM_COMMAND ? HIWORD(wparam) : LOWORD(wparam));
  return true;
}

void Control::Notified(unsigned, unsigned) {}

bool Control::PreHandle(unsigned, uintptr_t, intptr_t, intptr_t&) { return false; }

intptr_t Control::HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
  HWND window = hwnd_;
  if (message == WM_KILLFOCUS && keyboard_focus == window) keyboard_focus = nullptr;
  if (message == WM_LBUTTONDOWN) mouse_pressed = window;
  // The keyboard belongs to the window, not to whichever control has it;
  // one moved to by Tab keeps a few keys of its own.
  if (IsKeyMessage(message)) {
    if (window == keyboard_focus) {
      intptr_t kept = 0;
      if (ControlProc::KeptKey(*this, message, wparam, lparam, kept)) return kept;
    }
    if (HWND root = RootOf(window)) return SendMessageW(root, message, wparam, lparam);
  }
  if (message == WM_NCDESTROY) {
    WNDPROC own = reinterpret_cast<WNDPROC>(default_proc_);
    Forget();
    return CallWindowProcW(own, window, message, wparam, lparam);
  }
  intptr_t result = 0;
  if (message == WM_GETOBJECT) {
    LRESULT answer = 0;
    if (AnswerGetObject(window, wparam, lparam, answer)) return answer;
  }
  if (PreHandle(message, wparam, lparam, result)) return result;
  result = CallDefault(message, wparam, lparam);
  // A click leaves no control holding the focus.
  if (message == WM_LBUTTONUP || message == WM_CAPTURECHANGED) ReturnFocus();
  return result;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (!hwnd_) return;
  RECT now{};
  GetWindowRect(hwnd_, &now);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == left && now.top == top && now.right - now.left == width && now.bottom - now.top == height) return;
  SetWindowPos(hwnd_, nullptr, left, top, width < 0 ? 0 : width, height < 0 ? 0 : height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // What it gained is painted now, not at the next turn of the loop: a
  // player's window inside it follows its size by itself, and under Wine
  // the part it gains keeps whatever was painted beneath it by then.
  UpdateWindow(hwnd_);
}

void Control::SetVisible(bool visible) {
  if (!hwnd_ || Visible() == visible) return;
  if (!visible) KeepFocusFrom(hwnd_);
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Visible() const { return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE); }

void Control::SetEnabled(bool enabled) {
  if (!hwnd_ || Enabled() == enabled) return;
  if (!enabled) KeepFocusFrom(hwnd_);
  EnableWindow(hwnd_, enabled);
  RaiseAccessibleEvent(hwnd_, EVENT_OBJECT_STATECHANGE);
}

bool Control::Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Control::SetFont(const Font& font) {
  if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
}

void Control::BringToFront() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Panel

namespace {

constexpr wchar_t kPanelClass[] = L"LumivoPanel";

bool RegisterPanelClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // A double click's second press is not a new press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    return RegisterClassExW(&wc);
  }();
  return atom != 0;
}

HBRUSH BrushFor(Color color, HBRUSH& cache) {
  if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFFu));
  if (!cache) cache = CreateSolidBrush(color);
  return cache;
}

}  // namespace

bool Panel::Create(NativeWindow parent, const wchar_t* name) {
  return RegisterPanelClass() && CreateChild(parent, kPanelClass, WS_CLIPCHILDREN, name);
}

void Panel::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void Panel::SetParentColor(bool on) {
  parent_color_ = on;
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void Panel::PaintBackground(uintptr_t dc) {
  Color color = color_;
  if (parent_color_) {
    if (const Form* form = FormFromHandle(GetAncestor(Handle(), GA_ROOT))) color = form->GetColor();
  }
  HBRUSH cache = nullptr;
  HBRUSH brush = BrushFor(color, cache);
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(reinterpret_cast<HDC>(dc), &client, brush);
  if (cache) DeleteObject(cache);
}

bool Panel::PreHandle(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t& result) {
  HWND window = Handle();
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackground(wparam);
      result = 1;
      return true;
    case WM_COMMAND:
    case WM_HSCROLL:
      if (lparam == 0) return false;
      Notify(message, wparam, lparam);
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      SetCapture(window);
      return true;
    case WM_LBUTTONUP: {
      const bool pressed = pressed_;
      pressed_ = false;
      if (GetCapture() == window) ReleaseCapture();
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      RECT client{};
      GetClientRect(window, &client);
      if (pressed && PtInRect(&client, at) && OnClick) OnClick(this);
      return true;
    }
    case WM_CAPTURECHANGED:
      pressed_ = false;
      return false;
    default:
      return false;
  }
}

// Button

bool Button::Create(NativeWindow parent, const std::wstring& caption, bool pushLike) {
  const uint32_t style = pushLike ? BS_CHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON;
  return CreateChild(parent, L"BUTTON", style, caption.c_str());
}

std::wstring Button::Caption() const { return CurrentText(); }

void Button::SetCaption(const std::wstring& caption) { ReplaceText(caption); }

bool Button::Checked() const {
  return Handle() && SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Button::SetChecked(bool checked) {
  if (!Handle() || Checked() == checked) return;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  RaiseAccessibleEvent(Handle(), EVENT_OBJECT_STATECHANGE);
}

void Button::Notified(unsigned message, unsigned code) {
  if (message == WM_COMMAND && code == BN_CLICKED && OnClick) OnClick(this);
}

// TrackBar

bool TrackBar::Create(NativeWindow parent) {
  // Loaded when first needed, not with the program: it costs start-up time.
  static const bool loaded = [] {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    FARPROC proc = library ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    if (!proc) return false;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    return reinterpret_cast<InitFn>(reinterpret_cast<void*>(proc))(&controls) != FALSE;
  }();
  if (!loaded) return false;
  return CreateChild(parent, TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS, L"");
}

void TrackBar::SetLineSize(int size) {
  if (Handle()) SendMessageW(Handle(), TBM_SETLINESIZE, 0, size > 0 ? size : 1);
}

void TrackBar::SetValueText(const std::wstring& text) {
  if (text == value_text_) return;
  value_text_ = text;
  RaiseAccessibleEvent(Handle(), EVENT_OBJECT_VALUECHANGE);
}

void TrackBar::SetValueUnit(int positions) {
  if (Handle()) SetPropW(Handle(), kValueUnitProperty, reinterpret_cast<HANDLE>(static_cast<intptr_t>(positions)));
}

void TrackBar::SetRange(int minimum, int maximum) {
  if (!Handle() || (Min() == minimum && Max() == maximum)) return;
  painted_pixel_ = -1;
  SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, minimum);
  SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, maximum);
}

int TrackBar::Min() const { return Handle() ? static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMIN, 0, 0)) : 0; }
int TrackBar::Max() const { return Handle() ? static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMAX, 0, 0)) : 0; }

int TrackBar::Position() const {
  return Handle() ? static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)) : 0;
}

int TrackBar::ThumbPixel(int position) const {
  RECT channel{}, thumb{};
  SendMessageW(Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  SendMessageW(Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const int travel = (channel.right - channel.left) - (thumb.right - thumb.left);
  const int range = Max() - Min();
  if (travel <= 0 || range <= 0) return channel.left;
  return channel.left + static_cast<int>(static_cast<long long>(position - Min()) * travel / range);
}

void TrackBar::SetPosition(int position) {
  if (!Handle() || Position() == position) return;
  // The value is always exact; the thumb is drawn again once it has moved
  // a couple of pixels. Each redraw costs about a millisecond, and a short
  // clip moves the thumb a pixel every few answers.
  constexpr int kRedrawPixels = 2;
  const int pixel = ThumbPixel(position);
  const bool redraw = painted_pixel_ < 0 || pixel - painted_pixel_ >= kRedrawPixels ||
                      painted_pixel_ - pixel >= kRedrawPixels;
  SendMessageW(Handle(), TBM_SETPOS, redraw ? TRUE : FALSE, position);
  if (redraw) painted_pixel_ = pixel;
}

void TrackBar::Notified(unsigned message, unsigned code) {
  if (message != WM_HSCROLL) return;
  if (code == TB_ENDTRACK) {
    const bool moved = changed_ || (tracking_ && Position() != pressed_at_);
    tracking_ = false;
    changed_ = false;
    if (moved && OnChange) OnChange(this, true);
    return;
  }
  // The hand moved the thumb: it is drawn where the value is.
  painted_pixel_ = -1;
  if (code == TB_THUMBPOSITION) return;  // ENDTRACK follows
  // A drag counts once it has moved the thumb; a key held down holds the
  // thumb as a hand does, until its ENDTRACK as the key comes up.
  tracking_ = true;
  if (code != TB_THUMBTRACK) changed_ = true;
  if (OnChange) OnChange(this, false);
}

bool TrackBar::PreHandle(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t& result) {
  HWND window = Handle();
  switch (message) {
    case WM_MOUSEWHEEL:
      // The wheel is the window's (the volume), wherever the pointer is.
      if (HWND root = RootOf(window)) {
        result = SendMessageW(root, message, wparam, lparam);
        return true;
      }
      return false;
    case WM_LBUTTONDOWN: {
      if (!IsWindowEnabled(window)) return false;
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      RECT thumb{};
      SendMessageW(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
      tracking_ = true;
      pressed_at_ = Position();
      if (!PtInRect(&thumb, at)) {
        // The thumb comes to the point first, so the press below grabs it.
        RECT channel{};
        SendMessageW(window, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        const int position = lumivo::TrackPositionAt(at.x, channel.left, channel.right, thumb.right - thumb.left,
                                                      Min(), Max());
        SendMessageW(window, TBM_SETPOS, TRUE, position);
        changed_ = true;
        if (OnChange) OnChange(this, false);
      }
      return false;
    }
    case WM_KILLFOCUS:
      // A key that moved the thumb ends its move as it comes up, here; with
      // the focus gone it comes up elsewhere.
      if (tracking_ && GetCapture() != window) Notified(WM_HSCROLL, TB_ENDTRACK);
      return false;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // The trackbar's own handling ends the drag with TB_ENDTRACK.
      result = CallDefault(message, wparam, lparam);
      if (tracking_ && GetCapture() != window) Notified(WM_HSCROLL, TB_ENDTRACK);
      ReturnFocus();
      return true;
    default:
      return false;
  }
}

// Label

bool Label::Create(NativeWindow parent) {
  return CreateChild(parent, L"STATIC", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, L"");
}

std::wstring Label::Text() const { return CurrentText(); }

void Label::SetText(const std::wstring& text) { ReplaceText(text); }

int Label::TextWidth(const std::wstring& text) const {
  if (!Handle()) return 0;
  HDC dc = GetDC(Handle());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  return size.cx;
}

// What readers are told

bool DescribeAccessible(HWND window, AccessibleFacts& facts) {
  Control* control = Control::FromHandle(window);
  if (!control) return false;
  if (const std::wstring* name = GivenName(window)) {
    facts.named = true;
    facts.name = *name;
  }
  if (auto* button = dynamic_cast<Button*>(control)) {
    facts.role = ROLE_SYSTEM_PUSHBUTTON;
    // A toggle tells whether it is down.
    if (GetWindowLongPtrW(window, GWL_STYLE) & BS_PUSHLIKE) {
      (button->Checked() ? facts.stateOn : facts.stateOff) |= STATE_SYSTEM_PRESSED;
    }
  } else if (auto* bar = dynamic_cast<TrackBar*>(control)) {
    facts.role = ROLE_SYSTEM_SLIDER;
    facts.valued = true;
    facts.value = bar->ValueText();
    if (facts.value.empty()) {
      // The bare number, in the unit readers are told.
      const intptr_t unit = reinterpret_cast<intptr_t>(GetPropW(window, kValueUnitProperty));
      const int position = unit > 1 ? bar->Position() / static_cast<int>(unit) : bar->Position();
      // DecimalText, not std::to_wstring: that links the C library's formatting.
      facts.value = lumivo::DecimalText(static_cast<uint32_t>(position > 0 ? position : 0));
    }
  } else if (dynamic_cast<Label*>(control)) {
    facts.role = ROLE_SYSTEM_STATICTEXT;
    facts.stateOn |= STATE_SYSTEM_READONLY;
    facts.stateOff |= STATE_SYSTEM_FOCUSABLE;
  }
  return true;
}

// Font

Font::~Font() {
  if (handle_) DeleteObject(static_cast<HFONT>(handle_));
}

bool Font::CreateForDpi(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  // The system gives its font at the system's DPI; the window may be on
  // a monitor of another.
  HDC screen = GetDC(nullptr);
  const int systemDpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = MulDiv(font.lfHeight, dpi, systemDpi > 0 ? systemDpi : 96);
  HFONT made = CreateFontIndirectW(&font);
  if (!made) return false;
  if (handle_) DeleteObject(static_cast<HFONT>(handle_));
  handle_ = made;
  return true;
}

}  // namespace tk
