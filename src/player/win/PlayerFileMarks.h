// The check that the player program beside us is the one we ship.
#pragma once
#include <cstdint>
#include <string>

#include "PlayerMark.h"

namespace lumivo {

// The mark bytes of the player program this build ships, baked in at build time.
extern const PlayerMarks kShippedPlayerMarks;

// True when the file opens, its second 4096-byte block reads whole, and the
// four mark bytes equal the expected ones. Never shows anything.
bool VerifyPlayerFile(const std::wstring& fileName, uint8_t mark1, uint8_t mark2, uint8_t mark3,
                      uint8_t mark4);

}  // namespace lumivo
