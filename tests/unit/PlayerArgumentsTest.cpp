/*
 * Checks the word lists with which mplayer is started, once to probe a file and once to play it in
 * a window. Both lists end with "--" and the media path, and the optional words for volume and
 * start place go directly before that pair. The first two tests fix the complete lists; the others
 * vary one input at a time. The tests for the optional words compare with a plain PlayArguments
 * list, which shows that nothing else moves.
 */
#include "PlayerArguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivo {
namespace {

using Words = std::vector<std::string>;

const std::string kPlayer = "/usr/bin/mplayer";

// Whole lists are compared, so a changed order or an extra word fails as well. With -frames 0 and
// null outputs nothing is shown or heard; only the -identify lines are wanted.
TEST(PlayerArguments, ProbeWordsAreExact) {
  EXPECT_EQ(ProbeArguments(kPlayer, "/home/ann/clip.flv"),
            (Words{kPlayer, "-noconfig", "all", "-ao", "null", "-vo", "null", "-frames", "0",
                   "-identify", "-nolirc", "-noconsolecontrols", "--", "/home/ann/clip.flv"}));
}

TEST(PlayerArguments, PlayWordsAreExact) {
  EXPECT_EQ(PlayArguments(kPlayer, 2097158, "/proc/self/fd/7"),
            (Words{kPlayer, "-noconfig", "all", "-wid", "2097158", "-vo", "xv,gl,x11", "-ao",
                   "pulse,alsa,null", "-framedrop", "-vf", "screenshot", "-slave", "-quiet",
                   "-identify", "-input", "nodefault-bindings:conf=/dev/null",
                   "-noconsolecontrols", "-nolirc", "-nomouseinput", "-osdlevel", "0", "-af", "scaletempo",
                   "--", "/proc/self/fd/7"}));
}

// 4294967295 and 4294967296 lie on either side of the 32-bit limit, and UINT64_MAX would come out
// as -1 if it passed through a signed type.
TEST(PlayerArguments, WindowIdInUnsignedDecimal) {
  const struct {
    uint64_t id;
    const char* text;
  } cases[] = {
      {0, "0"}, {1, "1"}, {10, "10"}, {4294967295u, "4294967295"}, {4294967296u, "4294967296"},
      {UINT64_MAX, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    const Words words = PlayArguments(kPlayer, c.id, "/a.flv");
    const auto wid = std::find(words.begin(), words.end(), "-wid");
    // Makes sure there is a word after "-wid" before wid[1] reads it.
    ASSERT_TRUE(wid != words.end() && wid + 1 != words.end()) << c.id;
    EXPECT_EQ(wid[1], c.text) << c.id;
  }
}

// A path that starts with "/" goes through byte for byte, with spaces, newlines and bytes that are
// not UTF-8. Others get "./" in front, so "--" becomes "./--".
TEST(PlayerArguments, MediaIsOneWordAfterTheEndOfOptions) {
  const struct {
    std::string path;
    std::string word;
  } cases[] = {
      {"/home/ann/clip.flv", "/home/ann/clip.flv"},
      {"/proc/self/fd/12", "/proc/self/fd/12"},
      {"/tmp/two words.flv", "/tmp/two words.flv"},
      {"/tmp/odd\nname.flv", "/tmp/odd\nname.flv"},
      {"/tmp/caf\xE9.flv", "/tmp/caf\xE9.flv"},
      {"/-dash.flv", "/-dash.flv"},
      // Relative names can never pass for an option or a stream.
      {"-dash.flv", "./-dash.flv"},
      {"--", "./--"},
      {"clip.flv", "./clip.flv"},
      {"dvd://1", "./dvd://1"},
  };
  for (const auto& c : cases) {
    for (const Words& words : {ProbeArguments(kPlayer, c.path), PlayArguments(kPlayer, 42, c.path)}) {
      // Guards the index size() - 2 below.
      ASSERT_GE(words.size(), 3u);
      EXPECT_EQ(words.front(), kPlayer);
      EXPECT_EQ(words.back(), c.word) << ::testing::PrintToString(c.path);
      EXPECT_EQ(words[words.size() - 2], "--") << ::testing::PrintToString(c.path);
      // Only the last word is the media's, and only one "--" ends options.
      EXPECT_EQ(std::count(words.begin(), words.end() - 1, "--"), 1) << ::testing::PrintToString(c.path);
      EXPECT_EQ(std::count(words.begin(), words.end() - 1, c.word), 0);
    }
  }
}

TEST(PlayerArguments, StartVolumeComesLastBeforeTheMedia) {
  const struct {
    int volume;
    const char* text;  // nullptr: no -volume at all
  } cases[] = {{-1, nullptr}, {-7, nullptr}, {0, "0"}, {80, "80"}, {100, "100"}, {150, "100"}};
  const Words plain = PlayArguments(kPlayer, 42, "/a.flv");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    const Words words = PlayArguments(kPlayer, 42, "/a.flv", c.volume);
    if (!c.text) {
      EXPECT_EQ(words, plain);
      continue;
    }
    ASSERT_EQ(words.size(), plain.size() + 2);
    // Everything else as without a volume, the media still one word after "--".
    Words rest = words;
    // The list ends in "-volume", "80", "--", path. Erasing from end - 4 up to end - 2 takes out
    // just the volume pair, and what is left must equal the plain list.
    rest.erase(rest.end() - 4, rest.end() - 2);
    EXPECT_EQ(rest, plain);
    EXPECT_EQ(words[words.size() - 4], "-volume");
    EXPECT_EQ(words[words.size() - 3], c.text);
    EXPECT_EQ(words[words.size() - 2], "--");
  }
}

// The place is given in tenths of a second: 315 becomes "31.5", 310 keeps its decimal as "31.0",
// and 0 adds no words. The largest uint32_t must give all its digits, 429496729.5, which a float
// could not hold.
TEST(PlayerArguments, StartPlaceInTenthsComesAfterTheVolume) {
  const struct {
    int volume;
    uint32_t tenths;
    Words last;  // the words before "--" that differ from a plain start
  } cases[] = {{-1, 0, {}},
               {-1, 315, {"-ss", "31.5"}},
               {-1, 1, {"-ss", "0.1"}},
               {80, 310, {"-volume", "80", "-ss", "31.0"}},
               {-1, 4294967295u, {"-ss", "429496729.5"}}};
  const Words plain = PlayArguments(kPlayer, 42, "/a.flv");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tenths);
    const Words words = PlayArguments(kPlayer, 42, "/a.flv", c.volume, c.tenths);
    Words expected = plain;
    expected.insert(expected.end() - 2, c.last.begin(), c.last.end());
    EXPECT_EQ(words, expected);
  }
}

}  // namespace
}  // namespace lumivo
