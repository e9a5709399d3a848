// The keys we send the player, as slave commands: under X the player reads
// no keys from the window it draws into, and on Windows it keeps window keys
// in a queue of six that drops what overflows (an arrow takes two places:
// its key and its character).
#pragma once
#include <cstdint>

namespace lumivo {

// The command, one line without its line end, that does what the player's
// own binding of the key does: 112 (the 'p' we send to pause) pauses or
// resumes, 0x27 (Right) seeks 10 s on, 0x25 (Left) 10 s back. nullptr for
// any other key.
const char* SlaveCommandForKey(uint16_t key);

}  // namespace lumivo
