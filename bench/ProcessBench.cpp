#include "Benches.h"

namespace bench {
namespace {

constexpr int kRuns = 10;

struct Start {
  bool ok = false;
  double ms = 0;
  size_t idleBytes = 0;
};

// From CreateProcess to the program's window being visible; then its
// private memory after half a second of idling; then it is closed.
Start StartAndClose(const std::wstring& exe, const wchar_t* className) {
  Start start;
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const double begin = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, BinDir().c_str(), &startup,
                      &info)) {
    return start;
  }
  HWND window = nullptr;
  start.ok = PumpUntil([&] { return (window = FindWindowOf(info.dwProcessId, className)) != nullptr; }, 20000);
  start.ms = NowMs() - begin;
  if (start.ok) {
    PumpUntil([] { return false; }, 500);
    start.idleBytes = PrivateBytesOf(info.hProcess);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return start;
}

double FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<double>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

}  // namespace

std::vector<Figure> ProcessFigures() {
  const std::wstring lumivo = BinDir() + L"lumivo.exe";
  const std::wstring bare = BinDir() + L"bare_window.exe";
  std::vector<double> lumivoMs, bareMs, lumivoBytes, bareBytes;
  // Taken in turns, after one unmeasured start of each.
  for (int i = 0; i <= kRuns; ++i) {
    const Start l = StartAndClose(lumivo, L"LumivoForm");
    const Start b = StartAndClose(bare, L"BareWindow");
    if (!l.ok || !b.ok) return {{"start-up", "failed", "", ""}};
    if (i == 0) continue;
    lumivoMs.push_back(l.ms);
    bareMs.push_back(b.ms);
    lumivoBytes.push_back(static_cast<double>(l.idleBytes));
    bareBytes.push_back(static_cast<double>(b.idleBytes));
  }
  const double startL = Median(lumivoMs), startB = Median(bareMs);
  const double memL = Median(lumivoBytes), memB = Median(bareBytes);
  const double sizeL = FileSize(lumivo), sizeB = FileSize(bare);
  return {
      {"Start-up to window shown (median of 10)", Ms(startL), "bare Win32 window: " + Ms(startB),
       Times(startL / startB)},
      {"lumivo.exe file size", Bytes(sizeL), "bare_window.exe: " + Bytes(sizeB), Times(sizeL / sizeB)},
      {"Private memory when idle (median of 10)", Bytes(memL), "bare_window.exe: " + Bytes(memB), Times(memL / memB)},
  };
}

}  // namespace bench
