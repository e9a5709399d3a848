/*
 * Checks the order in which file names with numbers sort, and the choice of the next or previous
 * video in a folder, which has to follow that same order. The first test proves the comparison on
 * every pair of a sorted list, then through std::sort. The second gives an unsorted folder with
 * other files mixed in and looks at both the result and the output string.
 */
#include "NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumivo {
namespace {

// Runs of digits compare by value, so clip2a comes before clip10. Equal values put fewer leading
// zeros first, as clip1 before clip01. The longest runs do not fit in 64 bits, so they cannot be
// compared by converting them to an integer.
TEST(NaturalOrder, SortsAsFileManagersDo) {
  const std::vector<std::wstring> sorted = {
      L"a.flv",
      L"Clip.flv",
      L"clip1.flv",
      L"clip01.flv",
      L"CLIP2.flv",
      L"clip2a.flv",
      L"clip3.flv",
      L"clip10.flv",
      L"clip10b2.flv",
      L"clip10b10.flv",
      L"clip99999999999999999999998.flv",
      L"clip0099999999999999999999999.flv",
      L"clip100000000000000000000000000000000000000.flv",
      L"clipa.flv",
      L"z.flv",
  };
  // Each pair is compared in both directions, and only a name against itself may give 0. A
  // comparison that called two different names equal, or answered the same sign both ways, would
  // break std::sort.
  for (size_t i = 0; i < sorted.size(); ++i) {
    for (size_t k = 0; k < sorted.size(); ++k) {
      SCOPED_TRACE(testing::Message() << i << " against " << k);
      const int order = CompareNatural(sorted[i], sorted[k]);
      EXPECT_EQ(order < 0, i < k);
      EXPECT_EQ(order == 0, i == k);
    }
  }
  std::vector<std::wstring> shuffled(sorted.rbegin(), sorted.rend());
  std::sort(shuffled.begin(), shuffled.end(), NaturalLess);
  EXPECT_EQ(shuffled, sorted);
  // Names equal but for case still have one order, so a folder's walk
  // never loops between them.
  EXPECT_LT(CompareNatural(L"CLIP.flv", L"clip.flv"), 0);
  EXPECT_GT(CompareNatural(L"clip.flv", L"CLIP.flv"), 0);
  // Code points above the signed range of wchar_t sort after ASCII.
  const std::wstring high(1, static_cast<wchar_t>(0xDCFF));
  EXPECT_GT(CompareNatural(high, L"a"), 0);
}

// Only names with something before .flv or .f4v count as videos, in either case of letters, so
// .flv, clip4.flv.part and clip2.mp4 are passed over. Names in the skip list are stepped past in
// both directions, and there is no wrapping round at the ends.
TEST(NaturalOrder, NextAndPreviousVideoOfTheFolder) {
  const std::vector<std::wstring> folder = {L"clip10.flv", L"notes.txt", L"clip2.FLV", L"clip3.flv",
                                            L"clip1.flv",  L"movie.f4v", L".flv",      L"clip4.flv.part",
                                            L"clip2.mp4"};
  const struct {
    const wchar_t* current;
    bool forward;
    std::vector<std::wstring> skip;
    const wchar_t* next;  // null: nothing happens
  } cases[] = {
      {L"clip1.flv", true, {}, L"clip2.FLV"},
      {L"clip2.FLV", true, {}, L"clip3.flv"},
      {L"clip3.flv", true, {}, L"clip10.flv"},
      {L"clip10.flv", true, {}, L"movie.f4v"},
      {L"movie.f4v", true, {}, nullptr},
      {L"clip1.flv", false, {}, nullptr},
      {L"clip10.flv", false, {}, L"clip3.flv"},
      {L"clip2.FLV", true, {L"clip3.flv"}, L"clip10.flv"},
      {L"clip10.flv", false, {L"clip3.flv"}, L"clip2.FLV"},
      {L"clip1.flv", true, {L"clip2.FLV", L"clip3.flv", L"clip10.flv", L"movie.f4v"}, nullptr},
      // The current file is gone, or is not a video: its place still counts.
      {L"clip5.flv", true, {}, L"clip10.flv"},
      {L"clip5.flv", false, {}, L"clip3.flv"},
      {L"clip2.mp4", true, {}, L"clip3.flv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.forward ? "after " : "before ") << c.current);
    // A value no folder holds shows that the output is left untouched when nothing is found.
    std::wstring next = L"unchanged";
    const bool found = NextInFolder(folder, c.current, c.forward, c.skip, next);
    EXPECT_EQ(found, c.next != nullptr);
    EXPECT_EQ(next, c.next ? c.next : L"unchanged");
  }
  std::wstring next;
  EXPECT_FALSE(NextInFolder({}, L"clip1.flv", true, {}, next));
}

}  // namespace
}  // namespace lumivo
