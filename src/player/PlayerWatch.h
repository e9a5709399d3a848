// Hears the running player the moment it writes or ends, with no polling:
// an idle player costs the window no wake-up.
#pragma once
#include <functional>

namespace lumivo {

// From now until UnwatchPlayer or EndPlayer, heard runs on the window's
// thread (from the event loop and from modal loops alike) soon after the
// running player has written something not yet drained, or has ended. A
// drain that leaves output behind is woken again. False when there is no
// running player or the system gave no watch.
bool WatchPlayer(std::function<void()> heard);
void UnwatchPlayer();

}  // namespace lumivo
