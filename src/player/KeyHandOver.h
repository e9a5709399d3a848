// How each system hands one key to the running player (player-internal):
// the waiting queue in KeyForward.cpp is the same everywhere.
#pragma once
#include <cstdint>

namespace lumivo {

// The player can take keys now (it may need its window first).
bool PlayerTakesKeys();

// The key handed over; false when the player cannot take it yet.
bool HandKeyToPlayer(uint16_t keyCode);

}  // namespace lumivo
