// The running player as the system knows it: the child's process id, and
// how it ended once it has been reaped.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <utility>

#include "PlayerExit.h"

namespace lumivo {

// Owns the id of a child we started. Once reaped the id may be given to
// another process, so an ended child is remembered as ended and never
// signalled again.
class PlayerProcessHandle {
 public:
  PlayerProcessHandle() = default;
  explicit PlayerProcessHandle(pid_t pid) : pid_(pid > 0 ? pid : 0) {}
  PlayerProcessHandle(const PlayerProcessHandle&) = delete;
  PlayerProcessHandle& operator=(const PlayerProcessHandle&) = delete;
  PlayerProcessHandle(PlayerProcessHandle&& other) noexcept { *this = std::move(other); }
  PlayerProcessHandle& operator=(PlayerProcessHandle&& other) noexcept {
    if (this != &other) {
      pid_ = other.pid_;
      ended_ = other.ended_;
      exit_ = other.exit_;
      other.Close();
    }
    return *this;
  }

  explicit operator bool() const { return pid_ > 0; }
  pid_t Get() const { return pid_; }
  // Takes a newly started child; the one held before is forgotten.
  void Reset(pid_t pid = 0) {
    Close();
    pid_ = pid > 0 ? pid : 0;
  }
  // Forgets the child; it is not ended by this.
  void Close() {
    pid_ = 0;
    ended_ = false;
    exit_ = PlayerExit();
  }

  // The child was reaped, ended so: its id is no longer ours.
  void SetEnded(const PlayerExit& exit) {
    ended_ = true;
    exit_ = exit;
  }
  bool Ended() const { return ended_; }
  const PlayerExit& Exit() const { return exit_; }

 private:
  pid_t pid_ = 0;
  bool ended_ = false;
  PlayerExit exit_;
};

}  // namespace lumivo
