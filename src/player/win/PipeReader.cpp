#include "PipeReader.h"

#include <cstring>

namespace lumivo {

namespace {

constexpr DWORD kChunkBytes = 16 * 1024;
// A flooding player waits on its full pipe beyond this, as it would if
// nobody read: the window drains a bounded amount per wake-up.
constexpr size_t kMostHeldBytes = 1024 * 1024;

class Locked {
 public:
  explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
  ~Locked() { LeaveCriticalSection(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  CRITICAL_SECTION& lock_;
};

}  // namespace

PipeReader::PipeReader() { InitializeCriticalSection(&lock_); }

PipeReader::~PipeReader() {
  Stop();
  DeleteCriticalSection(&lock_);
}

bool PipeReader::Start(HANDLE pipe, HANDLE process) {
  Stop();
  const HANDLE self = GetCurrentProcess();
  // Our own copy: the caller may close its handle while we still wait on it.
  if (!DuplicateHandle(self, process, self, process_.Receive(), SYNCHRONIZE, FALSE, 0)) return false;
  stop_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  room_.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  read_done_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop_ || !room_ || !read_done_) {
    Stop();
    return false;
  }
  pipe_ = pipe;
  thread_.Reset(CreateThread(nullptr, 64 * 1024, &ThreadMain, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread_) {
    Stop();
    return false;
  }
  return true;
}

void PipeReader::Stop() {
  if (thread_) {
    SetEvent(stop_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
  }
  thread_.Close();
  process_.Close();
  stop_.Close();
  room_.Close();
  read_done_.Close();
  pipe_ = nullptr;
  wake_window_ = nullptr;
  wake_posted_ = false;
  Locked locked(lock_);
  held_.clear();
  taken_ = 0;
}

size_t PipeReader::Take(char* buffer, size_t size) {
  size_t got = 0;
  {
    Locked locked(lock_);
    got = held_.size() - taken_;
    if (got > size) got = size;
    if (got == 0) return 0;
    std::memcpy(buffer, held_.data() + taken_, got);
    taken_ += got;
    if (taken_ == held_.size()) {
      held_.clear();
      taken_ = 0;
    }
  }
  if (room_) SetEvent(room_.Get());
  return got;
}

bool PipeReader::HasBytes() {
  Locked locked(lock_);
  return held_.size() > taken_;
}

void PipeReader::WakeWith(HWND window, UINT message) {
  wake_message_ = message;
  wake_window_ = window;
  wake_posted_ = false;
  // What came before the window asked is not left unheard.
  if (HasBytes() || (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0)) Wake();
}

void PipeReader::Wake() {
  const HWND window = wake_window_;
  if (!window || wake_posted_.exchange(true)) return;
  if (!PostMessageW(window, wake_message_, 0, 0)) wake_posted_ = false;
}

DWORD WINAPI PipeReader::ThreadMain(void* self) {
  static_cast<PipeReader*>(self)->Run();
  return 0;
}

bool PipeReader::WaitForRoom() {
  for (;;) {
    {
      Locked locked(lock_);
      if (held_.size() - taken_ < kMostHeldBytes) return true;
    }
    const HANDLE waits[] = {stop_.Get(), room_.Get()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return false;
  }
}

void PipeReader::Run() {
  char chunk[kChunkBytes];
  for (;;) {
    if (!WaitForRoom()) return;
    // ReadFile sets the event to nonsignaled itself as the read begins.
    OVERLAPPED overlapped = {};
    overlapped.hEvent = read_done_.Get();
    DWORD got = 0;
    if (!ReadFile(pipe_, chunk, sizeof chunk, nullptr, &overlapped)) {
      if (GetLastError() != ERROR_IO_PENDING) break;  // the player's end is closed
      const HANDLE waits[] = {stop_.Get(), read_done_.Get()};
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
        CancelIo(pipe_);
        GetOverlappedResult(pipe_, &overlapped, &got, TRUE);
        return;
      }
    }
    if (!GetOverlappedResult(pipe_, &overlapped, &got, TRUE)) break;
    if (got == 0) continue;
    {
      Locked locked(lock_);
      // Compacted now and then, so the buffer never grows past the bound.
      if (taken_ > 0 && taken_ >= held_.size() / 2) {
        held_.erase(0, taken_);
        taken_ = 0;
      }
      held_.append(chunk, got);
    }
    Wake();
  }
  // The output ended: the process's own end is the next thing to hear.
  const HANDLE waits[] = {stop_.Get(), process_.Get()};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) Wake();
}

}  // namespace lumivo
