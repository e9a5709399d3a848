// Running the test thread's message loop for a while.
#pragma once
#include <cstdint>
#include <functional>

namespace winetest {

// Dispatches this thread's messages for about `ms` milliseconds. A quit
// message is dropped so that it cannot end a later modal box.
void PumpMessages(uint32_t ms);

// Dispatches messages until `done` holds or `timeout_ms` passes; true if done.
// Between looks it waits for a message, at most `poll_ms`: what `done` waits
// for may come without one (another process's window), and a benchmark
// wants to see it sooner than a test does.
bool PumpUntil(const std::function<bool()>& done, uint32_t timeout_ms, uint32_t poll_ms = 10);

}  // namespace winetest
