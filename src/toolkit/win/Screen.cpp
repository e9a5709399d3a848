#include "Screen.h"

#include <windows.h>

namespace tk {

int Screen::DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int Screen::DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int Screen::DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int Screen::DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }

void Screen::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  // Shown at once; forms keep it up through WM_SETCURSOR until set back.
  ::SetCursor(LoadCursorW(nullptr, cursor == Cursor::Default ? IDC_ARROW : IDC_WAIT));
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace tk
