#include "Timer.h"

#include <windows.h>

#include <vector>

namespace tk {

namespace {

struct Entry {
  UINT_PTR id;
  Timer* timer;
};

// Thread timers carry no context of their own; few run at once.
std::vector<Entry>& RunningTimers() {
  static std::vector<Entry> entries;
  return entries;
}

void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
  for (const Entry& entry : RunningTimers()) {
    if (entry.id != id) continue;
    // A copy: the handler may stop or delete its own timer.
    const std::function<void()> handler = entry.timer->OnTimer;
    if (handler) handler();
    return;
  }
}

}  // namespace

uint64_t MonotonicMs() { return GetTickCount64(); }

bool Timer::Start(uint32_t intervalMs) {
  Stop();
  // A thread timer, so every modal loop of this thread fires it too.
  const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, &Fire);
  if (id == 0) return false;
  id_ = id;
  RunningTimers().push_back({id, this});
  return true;
}

void Timer::Stop() {
  if (id_ == 0) return;
  KillTimer(nullptr, id_);
  auto& entries = RunningTimers();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id_) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  id_ = 0;
}

}  // namespace tk
