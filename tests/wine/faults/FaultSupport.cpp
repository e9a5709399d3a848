/*
 * Measures what this process holds, finds and clears up windows, folders and player processes, and
 * keeps a live main window for a test. The waiting helpers hand a condition to PumpUntil, which
 * tests it again until it holds or the time is out, so log lines and process counts are read
 * afresh on each try. The watchdog works on a thread of its own and shares only its event and its
 * fired flag with the thread that made it.
 */
#include "FaultSupport.h"

#include <psapi.h>
#include <winternl.h>

#include <vector>

#include "Application.h"
#include "ProductInfo.h"
#include "StandInSupport.h"

namespace lumivo::faults {

using lumivo::testing::PumpUntil;
using lumivo::testing::ReadLines;

namespace {

// The system's handle table as NtQuerySystemInformation gives it.
struct HandleEntry {
  ULONG ProcessId;
  UCHAR ObjectType;
  UCHAR Flags;
  USHORT Value;
  PVOID Object;
  ACCESS_MASK Access;
};
struct HandleTable {
  ULONG Count;
  // The first of Count entries that lie one after another in the query's buffer.
  HandleEntry Handles[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

int CountFromHandleTable() {
  using QueryFn = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<char> buffer(1 << 20);
  NTSTATUS status;
  ULONG needed = 0;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         kInfoLengthMismatch) {
    // The table's size is not known beforehand, so the buffer doubles from 1 MiB to 2, 4 and so on
    // until the answer fits.
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  const DWORD self = GetCurrentProcessId();
  int count = 0;
  for (ULONG i = 0; i < table->Count; ++i) {
    if (table->Handles[i].ProcessId == self) ++count;
  }
  return count;
}

}  // namespace

DWORD HandleCount() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  // Wine answers 0 here; its handle table knows better.
  const int fromTable = CountFromHandleTable();
  // A failed query (-1) and an empty count both become 0, the header's "cannot tell".
  return fromTable > 0 ? static_cast<DWORD>(fromTable) : 0;
}

void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two would recurse into the same folder or its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = dir + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    // Closed before the removal below, as an open search can keep the folder from going.
    FindClose(search);
  }
  RemoveDirectoryW(dir.c_str());
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 0;
  }
  // Windows gives the commit charge in both; Wine only in PagefileUsage.
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

size_t CountLogLines(const std::wstring& log, const std::string& prefix) {
  size_t count = 0;
  for (const std::string& line : ReadLines(log)) {
    // Searching back from position 0 can match only at the start of the line.
    if (line.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

bool WaitForLogLine(const std::wstring& log, const std::string& prefix, uint32_t timeout_ms) {
  return PumpUntil([&] { return CountLogLines(log, prefix) > 0; }, timeout_ms);
}

namespace {

struct Search {
  DWORD pid;
  const wchar_t* className;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first match is the one kept.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (owner == s->pid && IsWindowVisible(hwnd) && std::wstring(name) == s->className) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindWindowOf(DWORD pid, const wchar_t* className) {
  Search search{pid, className, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool WaitNoOwnPlayers(uint32_t timeout_ms) {
  return PumpUntil([] { return lumivo::testing::CountOwnPlayerProcesses() == 0; }, timeout_ms);
}

std::wstring CaptionOf(HWND hwnd) {
  wchar_t text[2048] = {};
  GetWindowTextW(hwnd, text, 2048);
  return text;
}

std::wstring IdleCaption() { return std::wstring(L"Lumivo - ") + kWebHost; }

// The thread may run before this constructor ends, so thread_ is declared last: ms_, stop_ and
// fired_ are ready by then.
PlayerWatchdog::PlayerWatchdog(uint32_t ms)
    : ms_(ms), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_(CreateThread(nullptr, 0, Watch, this, 0, nullptr)) {}

PlayerWatchdog::~PlayerWatchdog() {
  // Wakes the thread early; the wait then keeps this object and its event alive until the thread
  // has finished with them.
  SetEvent(stop_);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  CloseHandle(stop_);
}

DWORD WINAPI PlayerWatchdog::Watch(void* self) {
  auto* watchdog = static_cast<PlayerWatchdog*>(self);
  if (WaitForSingleObject(watchdog->stop_, watchdog->ms_) != WAIT_TIMEOUT) return 0;
  // Set before any player is ended, so a caller whose stuck call returns because of that already
  // sees Fired() as true.
  watchdog->fired_ = true;
  for (DWORD pid : PlayersOf(GetCurrentProcessId())) {
    if (HANDLE player = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
      TerminateProcess(player, 1);
      CloseHandle(player);
    }
  }
  return 0;
}

LiveForm::LiveForm() : form_(std::make_unique<TPlayForm>()) {
  PlayForm = form_.get();
  // If creation fails, hwnd_ stays null, which callers check through Hwnd().
  if (form_->CreateWindowHandle()) {
    form_->Show();
    hwnd_ = form_->Handle();
  }
}

LiveForm::~LiveForm() {
  // The global still points at the form while its window is destroyed; the form itself is freed
  // after this body.
  form_->Destroy();
  PlayForm = nullptr;
}

}  // namespace lumivo::faults
