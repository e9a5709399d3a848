#include "PlayerWatch.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/pidfd.h>
#include <unistd.h>

#include <utility>

#include "ChildProcess.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"

namespace lumivo {

namespace {

// Polled only where the kernel has no process descriptors (before 5.3).
constexpr guint kEndPollMs = 10;

struct Watch {
  std::function<void()> heard;
  guint output = 0;
  guint ended = 0;
  OwnedFd process;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

void Hear() {
  // A copy: the call may end the player and with it this watch.
  std::function<void()> heard = TheWatch().heard;
  if (heard) heard();
}

gboolean OnOutput(gint, GIOCondition condition, gpointer) {
  Watch& watch = TheWatch();
  const guint mine = watch.output;
  Hear();
  // Unwatched meanwhile, maybe watching another player now.
  if (watch.output != mine) return G_SOURCE_REMOVE;
  // The player closed its output: the end of the process says the rest.
  // Until then the hang-up would wake us without a pause.
  if ((condition & (G_IO_HUP | G_IO_ERR)) && !(condition & G_IO_IN)) {
    watch.output = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

gboolean OnEnded(gint, GIOCondition, gpointer) {
  TheWatch().ended = 0;
  Hear();
  return G_SOURCE_REMOVE;
}

gboolean PollEnded(gpointer) {
  PlayerExit exit;
  if (!PlayerHasEnded(exit)) return G_SOURCE_CONTINUE;
  TheWatch().ended = 0;
  Hear();
  return G_SOURCE_REMOVE;
}

}  // namespace

bool WatchPlayer(std::function<void()> heard) {
  UnwatchPlayer();
  const int output = PlayerSlaveChannel.Pipes().OurOutput();
  if (!PlayerProcess || output < 0 || !heard) return false;
  Watch& watch = TheWatch();
  watch.heard = std::move(heard);
  watch.output = g_unix_fd_add(output, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnOutput, nullptr);
  // Readable once the child has ended, without reaping it: the end is
  // still PlayerHasEnded's to collect.
  watch.process.Reset(pidfd_open(PlayerProcess.Get(), 0));
  watch.ended = watch.process ? g_unix_fd_add(watch.process.Get(), G_IO_IN, &OnEnded, nullptr)
                              : g_timeout_add(kEndPollMs, &PollEnded, nullptr);
  return watch.output != 0 && watch.ended != 0;
}

void UnwatchPlayer() {
  Watch& watch = TheWatch();
  if (watch.output != 0) g_source_remove(watch.output);
  if (watch.ended != 0) g_source_remove(watch.ended);
  watch.output = 0;
  watch.ended = 0;
  watch.process.Close();
  watch.heard = nullptr;
}

}  // namespace lumivo
