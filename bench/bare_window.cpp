// The floor for start-up and memory: a Win32 program that only opens a window.
// Built as bare_controls.exe (BARE_CONTROLS, with the common controls 6
// manifest), the window also holds a trackbar and a line of text: what any
// window with a standard slider pays in memory for the library behind it.
#include <windows.h>
#ifdef BARE_CONTROLS
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = L"BareWindow";
  if (!RegisterClassExW(&type)) return 1;
  HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                656, 399, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
#ifdef BARE_CONTROLS
  // After the first show, as the player's strip comes.
  UpdateWindow(window);
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  if (!InitCommonControlsEx(&controls)) return 1;
  if (!CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_NOTICKS, 8, 8, 400, 24, window, nullptr,
                       instance, nullptr) ||
      !CreateWindowExW(0, L"STATIC", L"0:00 / 0:00", WS_CHILD | WS_VISIBLE, 8, 40, 200, 20, window, nullptr, instance,
                       nullptr)) {
    return 1;
  }
#endif
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
