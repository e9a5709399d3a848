/*
 * Checks that the ampersand goes before the first match of the key in either case, that literal
 * ampersands are doubled when a key is given, and that key 0 leaves the caption as it is.
 */
#include "AccessKeys.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

TEST(CaptionWithAccessKey, MarksTheFirstLetterOfTheKey) {
  const struct {
    const wchar_t* caption;
    wchar_t key;
    const wchar_t* text;
  } cases[] = {
      {L"File", L'F', L"&File"},
      {L"Exit", L'x', L"E&xit"},
      {L"Play From Start", L'R', L"Play F&rom Start"},
      {L"Next Frame", L'X', L"Ne&xt Frame"},
      {L"Tom & Jerry", L'J', L"Tom && &Jerry"},
      {L"Open...", 0, L"Open..."},
      {L"&1 clip.flv", 0, L"&1 clip.flv"},
      {L"Stop", L'Q', L"Stop"},
      {L"", L'A', L""},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionWithAccessKey(c.caption, c.key), c.text) << c.caption;
}

}  // namespace
}  // namespace lumivo
