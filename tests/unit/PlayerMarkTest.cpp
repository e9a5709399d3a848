/*
 * Checks that a block is judged by the bytes at kMarkOffsets alone, compared in order with the
 * expected marks, and pins where those bytes lie in the file.
 */
#include "PlayerMark.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumivo {
namespace {

constexpr PlayerMarks kExpected = {0x4D, 0x00, 0xC3, 0x7F};

class MarkBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filler 0xAA equals none of the expected marks, so a comparison at a wrong offset that
    // reads filler fails.
    std::memset(block_, 0xAA, sizeof block_);
    for (size_t i = 0; i < kMarkOffsets.size(); ++i) block_[kMarkOffsets[i]] = kExpected[i];
  }
  uint8_t block_[kMarkBlockSize];
};

TEST_F(MarkBlockTest, MatchesWhenTheFourBytesEqual) { EXPECT_TRUE(MarkBlockMatches(block_, kExpected)); }

TEST_F(MarkBlockTest, AnyDifferingMarkByteFails) {
  for (size_t offset : kMarkOffsets) {
    // Restores the byte flipped in the previous round, so that each round has exactly one wrong
    // mark.
    SetUp();
    block_[offset] ^= 0x01;
    EXPECT_FALSE(MarkBlockMatches(block_, kExpected)) << offset;
  }
}

TEST_F(MarkBlockTest, OtherBytesTakeNoPart) {
  for (size_t offset : {size_t{0}, size_t{98}, size_t{100}, size_t{299}, size_t{4095}}) block_[offset] ^= 0xFF;
  EXPECT_TRUE(MarkBlockMatches(block_, kExpected));
}

TEST_F(MarkBlockTest, ExpectedValuesGoInMarkOrder) {
  // The block holds 0x4D at the first offset, where 0xC3 is now expected.
  const PlayerMarks swapped = {kExpected[2], kExpected[1], kExpected[0], kExpected[3]};
  EXPECT_FALSE(MarkBlockMatches(block_, swapped));
}

TEST(MarkLayout, OffsetsInTheFile) {
  EXPECT_EQ(kMarkBlockOffset + kMarkOffsets[0], 4195u);
  EXPECT_EQ(kMarkBlockOffset + kMarkOffsets[3], 4595u);
  EXPECT_EQ(kMarkBlockOffset + kMarkBlockSize, 8192u);
}

}  // namespace
}  // namespace lumivo
