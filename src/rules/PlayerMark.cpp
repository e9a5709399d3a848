/*
 * Compares a block with the expected marks; bytes outside kMarkOffsets never affect the result.
 */
#include "PlayerMark.h"

namespace lumivo {

bool MarkBlockMatches(const uint8_t (&block)[kMarkBlockSize], const PlayerMarks& expected) {
  for (size_t i = 0; i < kMarkOffsets.size(); ++i) {
    if (block[kMarkOffsets[i]] != expected[i]) return false;
  }
  return true;
}

}  // namespace lumivo
