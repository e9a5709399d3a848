#include "Timer.h"

#include <glib.h>

namespace tk {

uint64_t MonotonicMs() { return static_cast<uint64_t>(g_get_monotonic_time() / 1000); }

namespace {

gboolean Fire(gpointer data) {
  auto* timer = static_cast<Timer*>(data);
  if (timer->OnTimer) timer->OnTimer();
  // A handler may have stopped or restarted the timer: its source is gone then.
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool Timer::Start(uint32_t intervalMs) {
  Stop();
  id_ = g_timeout_add(intervalMs, &Fire, this);
  return id_ != 0;
}

void Timer::Stop() {
  if (id_ != 0) g_source_remove(static_cast<guint>(id_));
  id_ = 0;
}

}  // namespace tk
