// What screen readers and UI automation are told about one of our controls:
// the system's own proxy for the window, with the name, role, value and
// state the control knows better laid over it (toolkit-internal).
#pragma once
#include <windows.h>

#include <string>

namespace tk {

struct AccessibleFacts {
  long role = 0;  // ROLE_SYSTEM_...; 0 keeps the proxy's
  bool named = false;
  std::wstring name;
  bool valued = false;
  std::wstring value;
  bool described = false;
  std::wstring description;
  long stateOn = 0;   // STATE_SYSTEM_... bits added to the proxy's
  long stateOff = 0;  // and taken from it
};

// Fills facts for a window of ours; false once it is no longer ours (the
// proxy alone then answers). Each control kind says its own.
bool DescribeAccessible(HWND window, AccessibleFacts& facts);
using Describer = bool (*)(HWND window, AccessibleFacts& facts);

// The answer to WM_GETOBJECT: for the client area, an object of ours over
// the system's proxy, told by describe; false for any other object (the
// default handling answers it) or when the accessibility library is missing.
bool AnswerGetObject(HWND window, WPARAM wparam, LPARAM lparam, LRESULT& result,
                     Describer describe = DescribeAccessible);

// Tells readers that the control's name, value or state changed
// (EVENT_OBJECT_NAMECHANGE, VALUECHANGE, STATECHANGE).
void RaiseAccessibleEvent(HWND window, DWORD event);

}  // namespace tk
