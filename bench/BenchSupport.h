// Timing, figures and files shared by the benchmarks.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// Milliseconds on the performance counter.
double NowMs();
double Median(std::vector<double> values);

// One line of the table: what is measured, Lumivo's figure, its floor
// measured in the same run, and how the two compare.
struct Figure {
  std::string what;
  std::string lumivo;
  std::string floor;
  std::string ratio;
};

std::string Ms(double ms);
std::string Bytes(double bytes);
std::string Times(double ratio);
std::string Percent(double ratio);

// This program's folder, with its trailing backslash; lumivo.exe, the
// stand-in player and bare_window.exe lie beside it.
std::wstring BinDir();
// A folder of our own under %TEMP%, emptied first.
std::wstring ScratchDir();
// A stand-in script: the header line, then one directive a line.
bool WriteScript(const std::wstring& path, const std::vector<std::string>& directives);

// A visible top-level window of the process and class (any class when null).
HWND FindWindowOf(DWORD pid, const wchar_t* className);
// Dispatches this thread's messages until done() or the timeout; true if done.
template <typename Done>
bool PumpUntil(Done done, double timeoutMs) {
  const double end = NowMs() + timeoutMs;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (NowMs() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

// Private bytes committed by a process (Wine reports them as PagefileUsage).
size_t PrivateBytesOf(HANDLE process);

}  // namespace bench
