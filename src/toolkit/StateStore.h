// Small files of state in the user's own folder for Lumivo, each written
// whole, so that a kill at any moment leaves the old file or the new one.
#pragma once
#include <cstdint>
#include <string>

namespace tk {

// With its trailing separator: $XDG_STATE_HOME/lumivo/ (an absolute one;
// ~/.local/state/lumivo/ otherwise) on Linux, %LOCALAPPDATA%\Lumivo\ on
// Windows. Empty when the system gives none.
std::wstring StateFolder();

enum class StateRead { kRead, kMissing, kFailed };
// The whole file `name` (a plain name) of the state folder. A file too big
// to be ours (over 64 MiB) reads as no bytes, so it reads as damaged.
StateRead ReadStateFile(const wchar_t* name, std::string& bytes);
// Writes the bytes to a temporary file beside `name`, flushes it to the
// disk and renames it over `name`, making the folder when missing. False on
// any failure (a read-only or full disk), with the old file as it was.
bool WriteStateFileWhole(const wchar_t* name, const std::string& bytes);
// Renames `name` to `name.bad`, over an older one.
bool SetStateFileAside(const wchar_t* name);

// Holds `name.lock` in the state folder, so that one process at a time
// reads, merges and writes. Waits at most timeoutMs for another holder and
// then goes on without (Held() false): a stuck process never stops another.
// The system lets go when the process ends, however it ends.
class StateLock {
 public:
  explicit StateLock(const wchar_t* name, uint32_t timeoutMs = 2000);
  ~StateLock();
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;
  bool Held() const { return handle_ != kNone; }

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;  // a descriptor, or a HANDLE
};

// Milliseconds since 1970 on the wall clock, which every process shares.
uint64_t StateClockMs();

}  // namespace tk
