/*
 * Gives the benchmarks their clock, scratch files, window lookup, memory reading and timed child
 * runs. RunAndRead and RunAndKeep share one course: StartPiped launches the child with its output
 * in a pipe, the caller's loop empties that pipe, and EndPiped waits for the exit and closes the
 * handles. Reading has to come before the wait, because a child that fills the pipe blocks until
 * someone reads.
 */
#include "BenchSupport.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>

namespace bench {

double NowMs() {
  // The counter's frequency is fixed while the system runs, so it is asked for once and kept for
  // later calls.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

std::wstring ScratchDir() {
  return winetest::MakeEmptyTempDir(L"lumivo-bench-" + std::to_wstring(GetCurrentProcessId())) + L"\\";
}

bool CopyInto(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE); }

double FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1
  // and low 0 give 4294967296 bytes. A file whose attributes cannot be read gives 0, the same as
  // an empty one.
  return static_cast<double>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

namespace {

struct Search {
  DWORD pid;
  const wchar_t* className;
  HWND found;
};

// Named CALLBACK functions: 32-bit Windows wants stdcall here.
BOOL CALLBACK MatchChild(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != s->pid) return TRUE;
  s->found = hwnd;
  // FALSE ends the enumeration, so the first match stays in the Search; TRUE moves on to the next
  // window.
  return FALSE;
}

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != s->pid || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (s->className && std::wstring(name) != s->className) return TRUE;
  s->found = hwnd;
  return FALSE;
}

}  // namespace

HWND ChildWindowOf(HWND host, DWORD pid) {
  Search search{pid, nullptr, nullptr};
  // A null host would make EnumChildWindows walk the top-level windows instead, so it is ruled out
  // first and the result stays null.
  if (host && pid) EnumChildWindows(host, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindWindowOf(DWORD pid, const wchar_t* className) {
  Search search{pid, className, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

size_t PrivateBytesOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    return 0;
  }
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

namespace {

// A process started as the probe starts the player, its output in a pipe.
struct Piped {
  HANDLE readEnd = nullptr;
  PROCESS_INFORMATION info = {};
  bool started = false;
};

Piped StartPiped(const std::wstring& commandLine) {
  Piped run;
  SECURITY_ATTRIBUTES inherit = {};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&run.readEnd, &writeEnd, &inherit, 0)) return run;
  // Both ends are created inheritable; the child needs only the write end, so the read end is
  // taken back before the start.
  SetHandleInformation(run.readEnd, HANDLE_FLAG_INHERIT, 0);
  // CreateProcessW may write into its command line, so it gets a copy of its own.
  std::wstring command = commandLine;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  run.started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                               &startup, &run.info);
  // Our write end has to go once the child holds its copy. While it stayed open, the pipe would
  // never report its end and the read loops would hang.
  CloseHandle(writeEnd);
  return run;
}

void EndPiped(Piped& run) {
  if (run.started) {
    WaitForSingleObject(run.info.hProcess, INFINITE);
    CloseHandle(run.info.hThread);
    CloseHandle(run.info.hProcess);
  }
  // The read end can exist without a process, when the pipe was made but the start failed, so it
  // is closed apart from the process handles.
  if (run.readEnd) CloseHandle(run.readEnd);
}

}  // namespace

double RunAndKeep(const std::wstring& commandLine, size_t readBytes, size_t keepBytes, size_t* bytesRead) {
  char* kept = static_cast<char*>(VirtualAlloc(nullptr, keepBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!kept) return -1;
  const double begin = NowMs();
  Piped run = StartPiped(commandLine);
  size_t total = 0;
  DWORD got = 0;
  // A read starts only when a full readBytes still fits, which keeps it inside the buffer. With 25
  // bytes kept and reads of 10, the loop stops once total passes 15, so keepBytes should cover the
  // whole output and one more read.
  while (run.started && keepBytes - total >= readBytes &&
         ReadFile(run.readEnd, kept + total, static_cast<DWORD>(readBytes), &got, nullptr) && got > 0) {
    total += got;
  }
  EndPiped(run);
  const double ms = NowMs() - begin;
  VirtualFree(kept, 0, MEM_RELEASE);
  if (bytesRead) *bytesRead = total;
  return run.started ? ms : -1;
}

double RunAndRead(const std::wstring& commandLine, size_t* bytesRead, std::string* output, size_t readBytes) {
  const double begin = NowMs();
  Piped run = StartPiped(commandLine);
  if (output) output->clear();
  size_t total = 0;
  // The buffer is static and shared by the calls, so two threads must not run this at once. Larger
  // readBytes are cut to its 65536 bytes.
  static char buffer[1 << 16];
  const DWORD size = static_cast<DWORD>(readBytes < sizeof buffer ? readBytes : sizeof buffer);
  DWORD got = 0;
  // A failing ReadFile is the normal way out: once the child's write end is closed and the pipe is
  // empty, the read reports a broken pipe.
  while (run.started && ReadFile(run.readEnd, buffer, size, &got, nullptr) && got > 0) {
    total += got;
    if (output) output->append(buffer, got);
  }
  EndPiped(run);
  const double ms = NowMs() - begin;
  if (bytesRead) *bytesRead = total;
  return run.started ? ms : -1;
}

}  // namespace bench
