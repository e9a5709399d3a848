#include "SlaveInput.h"

#include <windows.h>

#include "SlaveCommands.h"

namespace standin {

struct SlaveQueue {
  HANDLE input = nullptr;
  HANDLE reading = nullptr;  // manual-reset event: set while reading is allowed
  CRITICAL_SECTION lock;
  std::vector<std::string> lines;
  SlaveLineSplitter splitter;
};

namespace {

// Small reads, so a held reader has taken little more than the real
// player would have.
constexpr DWORD kReadBytes = 512;
// Commands the frame loop has not taken yet; beyond this, as with a full
// pipe, the reader waits.
constexpr size_t kMaxQueued = 1024;

DWORD WINAPI ReadLoop(void* parameter) {
  auto* shared = static_cast<SlaveQueue*>(parameter);
  char buffer[kReadBytes];
  std::vector<std::string> lines;
  for (;;) {
    WaitForSingleObject(shared->reading, INFINITE);
    EnterCriticalSection(&shared->lock);
    const bool full = shared->lines.size() >= kMaxQueued;
    LeaveCriticalSection(&shared->lock);
    if (full) {
      Sleep(20);
      continue;
    }
    DWORD got = 0;
    // Ends with the writer (broken pipe) or the end of a file.
    if (!ReadFile(shared->input, buffer, kReadBytes, &got, nullptr) || got == 0) return 0;
    lines.clear();
    shared->splitter.Feed(std::string_view(buffer, got), lines);
    if (lines.empty()) continue;
    EnterCriticalSection(&shared->lock);
    for (std::string& line : lines) shared->lines.push_back(std::move(line));
    LeaveCriticalSection(&shared->lock);
  }
}

}  // namespace

bool SlaveInput::Start() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(input);
  if (type != FILE_TYPE_PIPE && type != FILE_TYPE_DISK) return false;
  // Never freed: the reader may sit in ReadFile until the process ends.
  auto* shared = new SlaveQueue;
  shared->input = input;
  shared->reading = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  InitializeCriticalSection(&shared->lock);
  if (shared->reading == nullptr) return false;
  HANDLE thread = CreateThread(nullptr, 0, ReadLoop, shared, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  shared_ = shared;
  return true;
}

void SlaveInput::Hold(bool held) {
  if (shared_ == nullptr) return;
  if (held) {
    ResetEvent(shared_->reading);
  } else {
    SetEvent(shared_->reading);
  }
}

std::vector<std::string> SlaveInput::Take() {
  std::vector<std::string> lines;
  if (shared_ == nullptr) return lines;
  EnterCriticalSection(&shared_->lock);
  lines.swap(shared_->lines);
  LeaveCriticalSection(&shared_->lock);
  return lines;
}

}  // namespace standin
