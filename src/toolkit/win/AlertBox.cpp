#include "AlertBox.h"

#include <oleacc.h>

#include <string>

#include "AccessibleOverlay.h"

namespace tk {

namespace {

constexpr wchar_t kBoxProcProperty[] = L"LumivoAlertProc";
// A message box keeps its message in the static of this id.
constexpr int kMessageId = 0xFFFF;

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

bool DescribeAlert(HWND box, AccessibleFacts& facts) {
  facts.role = ROLE_SYSTEM_ALERT;
  facts.named = true;
  facts.name = TextOf(box);
  if (HWND message = GetDlgItem(box, kMessageId)) {
    facts.described = true;
    facts.description = TextOf(message);
  }
  return true;
}

LRESULT CALLBACK AlertProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  auto own = reinterpret_cast<WNDPROC>(GetPropW(box, kBoxProcProperty));
  if (message == WM_GETOBJECT) {
    LRESULT answer = 0;
    if (AnswerGetObject(box, wparam, lparam, answer, DescribeAlert)) return answer;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    RemovePropW(box, kBoxProcProperty);
  }
  return CallWindowProcW(own, box, message, wparam, lparam);
}

// The box is made inside MessageBoxW; it is taken as it first activates,
// once its controls are there. Only a dialog with a message static is one.
LRESULT CALLBACK WatchForBox(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wparam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && GetDlgItem(window, kMessageId) && !GetPropW(window, kBoxProcProperty)) {
      SetPropW(window, kBoxProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AlertProc));
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

int ShowAlertBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  HHOOK hook = SetWindowsHookExW(WH_CBT, &WatchForBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text, caption, type);
  if (hook) UnhookWindowsHookEx(hook);
  return answer;
}

}  // namespace tk
