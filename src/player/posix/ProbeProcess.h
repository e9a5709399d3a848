// The identify run's process on Linux: an argument vector, a pipe, a thread.
#pragma once
#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ProbeText.h"

namespace lumivo {

enum class ProbeRunOutcome {
  NotStarted,  // no pipe, the media file would not open, or the player would not run
  Ended,       // the process ended; its exit code is given
  TimedOut,    // it ran past the time limit and was ended
  Cancelled,   // ended because the caller no longer wanted it
};

// A real identify run takes well under 2 s; one that is still running after
// this long never will, and the window must not wait for it for ever.
inline constexpr uint32_t kProbeTimeLimitMs = 20000;

// Names as the system holds them, in bytes. The media file goes to the
// player as an open descriptor, never by its name.
struct ProbeCommand {
  std::vector<std::string> arguments;
  std::string mediaFile;
};

// Starts the command with stdout and stderr in one pipe, drains the pipe
// until the process has ended, then drains once more. A process still
// running after timeLimitMs, or once cancelFd (may be -1) is readable, is
// ended. Blocks; closes every descriptor it made and reaps the child on
// every path.
ProbeRunOutcome RunProbeProcess(const ProbeCommand& command, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs = kProbeTimeLimitMs, int cancelFd = -1);

// The background run's thread and the two pipes it is told and tells by:
// a byte in cancel asks it to stop, and done turns readable once it is over.
struct ProbeThread {
  pthread_t thread = {};
  bool started = false;
  bool joined = false;
  int cancel[2] = {-1, -1};
  int done[2] = {-1, -1};
  static void* Run(void* probe);
};

}  // namespace lumivo
