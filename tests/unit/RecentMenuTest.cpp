/*
 * Checks the menu texts built from a list of recent paths, covering numbering, escaping and
 * telling equal names apart.
 */
#include "RecentMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

TEST(RecentMenu, NumberedNamesWithTheFolderWhereNamesAreAlike) {
  // clip.flv and Clip.flv count as alike despite their case, so both show their folder. Control
  // characters become U+FFFD, the tenth entry takes 0 as its key, and the eleventh path is
  // dropped.
  const std::vector<std::wstring> paths = {
      L"/home/ann/a/clip.flv", L"/home/ann/b/Clip.flv", L"/home/ann/Tom & Jerry.flv", L"/top.flv",
      L"/v/new\nline\t.flv",   L"/v/6.flv",             L"/v/7.flv",                  L"/v/8.flv",
      L"/v/9.flv",             L"/v/10.flv",            L"/v/11.flv",
  };
  const std::vector<std::wstring> expected = {
      L"&1 clip.flv (/home/ann/a)", L"&2 Clip.flv (/home/ann/b)", L"&3 Tom && Jerry.flv", L"&4 top.flv",
      L"&5 new\xFFFDline\xFFFD.flv", L"&6 6.flv",                 L"&7 7.flv",           L"&8 8.flv",
      L"&9 9.flv",                  L"1&0 10.flv",
  };
  EXPECT_EQ(RecentMenuTexts(paths), expected);
  // An ampersand is doubled in the folder too, and a file at the root shows "/".
  EXPECT_EQ(RecentMenuTexts({L"/a & b/x.flv", L"/x.flv"}),
            (std::vector<std::wstring>{L"&1 x.flv (/a && b)", L"&2 x.flv (/)"}));
  EXPECT_TRUE(RecentMenuTexts({}).empty());
}

}  // namespace
}  // namespace lumivo
