// Reads the player's output on a thread of its own, so that the window
// hears it the moment it comes instead of polling: the bytes wait in a
// bounded buffer for the window's drain, and the window is woken by a
// posted message. After the output ends, the thread waits for the process
// to end and wakes the window for that too.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "KernelHandle.h"

namespace lumivo {

class PipeReader {
 public:
  PipeReader();
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // pipe: our end, opened for overlapped reads, owned by the caller and open
  // until Stop. process: the writer, whose end is waited for once the pipe ends.
  bool Start(HANDLE pipe, HANDLE process);
  // The thread ended and gone; what it had read is dropped.
  void Stop();
  bool Running() const { return static_cast<bool>(thread_); }

  // Up to size bytes of what has been read, in order; 0 when none waits.
  size_t Take(char* buffer, size_t size);
  bool HasBytes();
  // From now on each arrival, and the process's end, posts message to
  // window unless one already waits there; Woken() allows the next.
  void WakeWith(HWND window, UINT message);
  void Woken() { wake_posted_ = false; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();
  void Wake();
  // Waits for room in the buffer; false when told to stop.
  bool WaitForRoom();

  HANDLE pipe_ = nullptr;
  tk::KernelHandle process_, thread_, stop_, room_, read_done_;
  CRITICAL_SECTION lock_;
  std::string held_;
  size_t taken_ = 0;
  std::atomic<HWND> wake_window_{nullptr};
  std::atomic<UINT> wake_message_{0};
  std::atomic<bool> wake_posted_{false};
};

}  // namespace lumivo
