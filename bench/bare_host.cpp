// The floor for the real player's start: a plain window, and the player
// started into it with -wid exactly as Lumivo starts it. Prints the
// milliseconds from CreateProcessW to the player's window inside ours
// (-1 when none came), then ends the player.
// With --answers, the player's own answer time instead: once it answers,
// "pause" and the question whether it is paused go in one write, ten times
// after one unmeasured; the median from the write to its answer is printed.
// Usage: bare_host.exe <player folder> <media file> [--answers]
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The player's output read as it comes; 1 ms polls, a floor's resolution.
class Output {
 public:
  explicit Output(HANDLE pipe) : pipe_(pipe) {}
  // Until a line that begins with prefix has come, or the bound passed.
  bool WaitForLine(const char* prefix, double boundMs) {
    const double begin = NowMs();
    while (NowMs() - begin < boundMs) {
      size_t end;
      while ((end = text_.find('\n')) != std::string::npos) {
        const bool match = text_.compare(0, std::strlen(prefix), prefix) == 0;
        text_.erase(0, end + 1);
        if (match) return true;
      }
      DWORD waiting = 0;
      if (!PeekNamedPipe(pipe_, nullptr, 0, nullptr, &waiting, nullptr)) return false;
      if (waiting == 0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(1);
        continue;
      }
      char chunk[4096];
      DWORD got = 0;
      if (!ReadFile(pipe_, chunk, sizeof chunk, &got, nullptr)) return false;
      text_.append(chunk, got);
    }
    return false;
  }

 private:
  HANDLE pipe_;
  std::string text_;
};

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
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
  if (!args || (count != 3 && count != 4)) return 2;
  const bool answers = count == 4 && std::wstring(args[3]) == L"--answers";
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
  // For --answers, the slave channel: our ends not inherited.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  if (answers) {
    if (!CreatePipe(&inRead, &inWrite, &inherit, 0) || !CreatePipe(&outRead, &outWrite, &inherit, 0)) return 1;
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = outWrite;
  }
  PROCESS_INFORMATION info = {};
  const double begin = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, answers, DETACHED_PROCESS, nullptr, folder.c_str(),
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
  if (answers) {
    CloseHandle(inRead);
    CloseHandle(outWrite);
    Output output(outRead);
    const auto ask = [&](const char* lines) {
      DWORD written = 0;
      return WriteFile(inWrite, lines, static_cast<DWORD>(std::strlen(lines)), &written, nullptr) != 0;
    };
    std::vector<double> times;
    // Past its start-up stall: it answers.
    bool ok = ms >= 0 && ask("pausing_keep_force get_property pause\n") && output.WaitForLine("ANS_pause=", 30000);
    for (int i = 0; ok && i < 11; ++i) {
      const double sent = NowMs();
      ok = ask("pause\npausing_keep_force get_property pause\n") && output.WaitForLine("ANS_pause=", 30000);
      if (ok && i > 0) times.push_back(NowMs() - sent);
    }
    ms = ok ? MedianOf(times) : -1;
    CloseHandle(inWrite);
    CloseHandle(outRead);
  }
  Print(ms);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  DestroyWindow(window);
  return ms < 0 ? 1 : 0;
}
