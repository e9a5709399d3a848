// The floor for the real player's start: a plain window, and the player
// started into it with -wid exactly as Lumivo starts it. Prints the
// milliseconds from CreateProcessW to the player's window inside ours
// (-1 when none came), then ends the player.
// Usage: bare_host.exe <player folder> <media file>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "Commands.h"

namespace {

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->pid) return TRUE;
  search->found = hwnd;
  return FALSE;
}

void Print(double ms) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.3f\n", ms);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return 2;
  const std::wstring folder = std::wstring(args[1]) + L"\\";
  const std::wstring media = args[2];
  LocalFree(args);

  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = DefWindowProcW;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  type.lpszClassName = L"BareHost";
  if (!RegisterClassExW(&type)) return 1;
  RECT frame = {0, 0, 640, 480};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE, 0);
  HWND window = CreateWindowExW(0, L"BareHost", L"Bare host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  std::wstring command = lumivo::BuildPlayCommandLine(
      folder, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), L"000000", media);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION info = {};
  const double begin = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, folder.c_str(),
                      &startup, &info)) {
    Print(-1);
    return 1;
  }
  Search search{info.dwProcessId, nullptr};
  double ms = -1;
  while (NowMs() - begin < 30000) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    EnumChildWindows(window, MatchChild, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      ms = NowMs() - begin;
      break;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  Print(ms);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  DestroyWindow(window);
  return ms < 0 ? 1 : 0;
}
