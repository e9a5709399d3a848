// How one key reaches the running player (player-internal): as the slave
// command its own binding of the key runs. The waiting queue is KeyForward's.
#pragma once
#include <cstdint>

namespace lumivo {

// The player can take keys now: its slave channel is open.
bool PlayerTakesKeys();

// The key handed over; false when the player cannot take it yet.
bool HandKeyToPlayer(uint16_t keyCode);

}  // namespace lumivo
