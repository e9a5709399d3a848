// The file-mark test on the player program's second 4096-byte block.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace lumivo {

inline constexpr size_t kMarkBlockOffset = 4096;
inline constexpr size_t kMarkBlockSize = 4096;
// Offsets within the block; 299 deliberately takes no part.
inline constexpr std::array<size_t, 4> kMarkOffsets = {99, 199, 399, 499};

using PlayerMarks = std::array<uint8_t, 4>;

// Compares the four mark bytes in order, stopping at the first that differs.
bool MarkBlockMatches(const uint8_t (&block)[kMarkBlockSize], const PlayerMarks& expected);

}  // namespace lumivo
