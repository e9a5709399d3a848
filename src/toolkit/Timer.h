// A repeating timer on the user-interface thread, as a form's component.
#pragma once
#include <cstdint>
#include <functional>

namespace tk {

// Milliseconds since the system started; never goes back.
uint64_t MonotonicMs();

class Timer {
 public:
  Timer() = default;
  ~Timer() { Stop(); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Fires OnTimer every intervalMs from the event loop, modal loops included,
  // until Stop. Starting a running timer restarts it. False when the system
  // has no timer to give.
  bool Start(uint32_t intervalMs);
  void Stop();
  bool Running() const { return id_ != 0; }

  std::function<void()> OnTimer;

 private:
  uintptr_t id_ = 0;
};

}  // namespace tk
