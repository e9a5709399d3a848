// Starting and ending the player's processes: the one place that forks.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlayerExit.h"

namespace lumivo {

// A descriptor we own, closed with us.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { Close(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  void Reset(int fd = -1);
  void Close() { Reset(); }

 private:
  int fd_ = -1;
};

// The child reads the media file from descriptor 3 under this name: the
// file's own name, which may hold any byte, never reaches the player's
// options, its commands or the lines it writes back.
inline constexpr char kMediaPathInChild[] = "/proc/self/fd/3";

// What the child starts with; -1 gives it /dev/null for a stream and
// nothing at all for the media file.
struct ChildFiles {
  int input = -1;
  int output = -1;
  int error = -1;
  int media = -1;
};

// The media file opened for a child to read, or -1. It neither waits on a
// FIFO nor becomes our terminal.
int OpenMediaFile(const std::string& fileName);

// Runs arguments[0], a path (no search, no shell), with the files given and
// no other descriptor of ours. The child is killed when the calling thread
// ends, so that thread must outlive it. False, with no child left, when the
// process could not be made or the program could not be run.
bool SpawnChild(const std::vector<std::string>& arguments, const ChildFiles& files, pid_t& pid);

// Reaps the child if it has ended; never waits. The exit status, or the
// signal that ended it. A child that is no longer ours counts as ended with
// code 1.
bool ChildHasEnded(pid_t pid, PlayerExit& exit);
// The same folded into one code as a shell does: 128 + N for signal N.
bool ChildHasEnded(pid_t pid, uint32_t& exitCode);

// The clock every wait for a child goes by: it never jumps.
uint64_t MonotonicMs();

// How long a child asked to end may take before it is killed.
inline constexpr uint32_t kEndGraceMs = 1000;

// Asks the child to end, kills it once graceMs have passed (at once for 0),
// and reaps it.
void EndChild(pid_t pid, uint32_t graceMs = kEndGraceMs);

}  // namespace lumivo
