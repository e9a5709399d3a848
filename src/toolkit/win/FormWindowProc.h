// The form's window class and its static window procedure (toolkit-internal).
#pragma once
#include <windows.h>

namespace tk {

// Routes each message of a form's window to the Form that made it.
struct FormWindowProc {
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

// Asks the form to run the work that Form::Post queued.
constexpr UINT kRunPostedMessage = WM_APP + 1;
// The timer that runs the work of Form::PostAfterPaint.
constexpr UINT_PTR kAfterPaintTimer = 0x4C41;

// Registers the form class once per process; false if that failed.
bool RegisterFormClass();
// The form of a top-level window of ours, or null.
class Form;
Form* FormFromHandle(HWND window);
const wchar_t* FormClassName();

}  // namespace tk
