/*
 * Checks that TextLines gives back its lines in order, whether they are added whole or built up
 * piece by piece.
 */
#include "TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

using Lines = std::vector<std::wstring>;

TEST(TextLines, HoldsLinesInOrderEmptyOnesToo) {
  TextLines lines;
  EXPECT_TRUE(lines.empty());
  lines.push_back(L"ID_VIDEO_WIDTH=640");
  lines.push_back(L"");
  // AddLine opens an empty line and Extend returns room for that many more characters at its end,
  // so 2 and then 1 make abc; copy writes no terminator.
  lines.AddLine();
  std::wstring(L"ab").copy(lines.Extend(2), 2);
  std::wstring(L"c").copy(lines.Extend(1), 1);
  lines.AddLine();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], L"ID_VIDEO_WIDTH=640");
  EXPECT_EQ(lines[1], L"");
  EXPECT_EQ(lines[2], L"abc");
  EXPECT_EQ(lines[3], L"");
  EXPECT_EQ(lines.ToVector(), (Lines{L"ID_VIDEO_WIDTH=640", L"", L"abc", L""}));
}

TEST(TextLines, ClearEmptiesAndStartsAfresh) {
  TextLines lines;
  lines.reserve(2, 100);
  lines.push_back(L"one");
  lines.clear();
  EXPECT_TRUE(lines.empty());
  lines.push_back(L"two");
  EXPECT_EQ(lines.ToVector(), Lines{L"two"});
}

}  // namespace
}  // namespace lumivo
