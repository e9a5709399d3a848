// Puts Wine's screen back to the registry's display settings and prints the
// size before and after as "WxH WxH". A virtual desktop run earlier in the
// same wineserver leaves its size behind for every later program.
#include <windows.h>

#include <cstdio>

int main() {
  const int beforeWidth = GetSystemMetrics(SM_CXSCREEN);
  const int beforeHeight = GetSystemMetrics(SM_CYSCREEN);
  const LONG result = ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
  std::printf("%dx%d %dx%d\n", beforeWidth, beforeHeight, GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN));
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
