// The system's message box, read by screen readers as an alert named by
// its caption, with its text (toolkit-internal).
#pragma once
#include <windows.h>

namespace tk {

// MessageBoxW, with the box's accessible object an alert (the system's
// own proxy gives some systems a plain client area named by the caption).
int ShowAlertBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace tk
