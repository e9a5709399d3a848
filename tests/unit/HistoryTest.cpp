#include "History.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lumivo {
namespace {

using namespace std::string_literals;

const std::string kHead = "lumivo-history 1\ncleared 0\n";

std::string Key(int i) { return "/videos/clip" + std::to_string(i) + ".flv"; }

// Names with every kind of byte a Linux name may hold, and WTF-8 from a
// Windows name with a lone surrogate, survive the file exactly.
TEST(History, AnyNameSurvivesTheFile) {
  const std::vector<std::string> keys = {
      "/v/plain.flv",
      "/v/new\nline.flv",
      "/v/tab\there.flv",
      "/v/back\\slash\\x41.flv",
      "/v/cr\r.flv",
      "/v/\x7f del.flv",
      "/v/bad \xff\xfe utf8 \xc3.flv",
      "/v/caf\xc3\xa9 \xf0\x9f\x8e\xac.flv",
      "/v/overlong \xc0\xaf.flv",
      "/v/nul \0 inside.flv"s,
      "/v/ trailing space ",
      "C:\\v\\lone \xed\xa0\x80 surrogate.flv",
      "/v/line\n1 2 3 4 /fake/entry.flv",
  };
  History history;
  uint64_t now = 1000;
  for (const std::string& key : keys) {
    history.Opened(key, key.size(), ++now);
    history.Left(key, key.size(), 12.3, ++now);
  }
  const std::string text = SerializeHistory(history);
  // One line per entry and no byte that would read as anything but text.
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), keys.size() + 2);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "raw byte " << int(b);
  }
  History read;
  ASSERT_TRUE(ParseHistory(text, read));
  ASSERT_EQ(read.Entries().size(), keys.size());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_DOUBLE_EQ(read.StartAt(key, key.size()), 12.3);
  }
  EXPECT_EQ(SerializeHistory(read), text);
  EXPECT_EQ(read.Recent(), history.Recent());
}

TEST(History, ForeignFutureOrDamagedFilesAreRefused) {
  const std::string good = kHead + "5 7 100 331 /v/a.flv\n";
  History history;
  ASSERT_TRUE(ParseHistory(good, history));
  ASSERT_EQ(history.Entries().size(), 1u);
  EXPECT_TRUE(ParseHistory(kHead, history));
  EXPECT_TRUE(history.Entries().empty());

  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"foreign", "[Recent File List]\nFile1=/v/a.flv\n"},
      {"future version", "lumivo-history 2\ncleared 0\n5 7 100 331 /v/a.flv\n"},
      {"header alone", "lumivo-history 1\n"},
      {"no cleared line", "lumivo-history 1\n5 7 100 331 /v/a.flv\n"},
      {"cut in the middle of a line", kHead + "5 7 100 331 /v/a.f"},
      {"cut after a number", kHead + "5 7 1"},
      {"Windows line ends", "lumivo-history 1\r\ncleared 0\r\n"},
      {"a field missing", kHead + "5 7 100 /v/a.flv\n"},
      {"two spaces", kHead + "5 7  100 331 /v/a.flv\n"},
      {"no name", kHead + "5 7 100 331 \n"},
      {"leading zero", kHead + "5 07 100 331 /v/a.flv\n"},
      {"negative", kHead + "5 7 -100 331 /v/a.flv\n"},
      {"beyond 64 bits", kHead + "5 7 18446744073709551616 331 /v/a.flv\n"},
      {"position beyond 100000 hours", kHead + "5 7 100 3600000000 /v/a.flv\n"},
      {"changed before opened", kHead + "9 7 100 331 /v/a.flv\n"},
      {"unknown escape", kHead + "5 7 100 331 /v/\\n.flv\n"},
      {"short escape", kHead + "5 7 100 331 /v/a\\x4\n"},
      {"lone backslash at the end", kHead + "5 7 100 331 /v/a\\\n"},
      {"raw tab", kHead + "5 7 100 331 /v/a\t.flv\n"},
      {"raw invalid UTF-8", kHead + "5 7 100 331 /v/a\xff.flv\n"},
      {"a name twice", kHead + "5 7 100 331 /v/a.flv\n6 8 100 331 /v/a.flv\n"},
      {"a name twice, spelled differently", kHead + "5 7 100 331 /v/a.flv\n6 8 100 331 /v/\\x61.flv\n"},
      {"an empty line", kHead + "\n"},
      {"NUL in a line", kHead + "5 7 100 331 /v/a\0.flv\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    History read;
    read.Opened("/left/over", 1, 1);
    EXPECT_FALSE(ParseHistory(c.text, read));
    EXPECT_TRUE(read.Entries().empty());
    EXPECT_EQ(read.ClearedAt(), 0u);
  }
}

TEST(History, RecentAreTheTenLastOpenedAndPositionsTheThousandNewest) {
  History history;
  uint64_t now = 1;
  for (int i = 0; i < 1005; ++i) {
    history.Opened(Key(i), 100, now++);
    history.Left(Key(i), 100, i, now++);
  }
  // Reopening an old file brings it to the top without a new entry.
  history.Opened(Key(1000), 100, now++);
  ASSERT_EQ(history.Entries().size(), History::kMaxEntries);
  EXPECT_EQ(history.StartAt(Key(4), 100), 0);  // dropped: the oldest
  EXPECT_EQ(history.StartAt(Key(5), 100), 5);
  EXPECT_EQ(history.StartAt(Key(1004), 100), 1004);
  const std::vector<std::string> expected = {Key(1000), Key(1004), Key(1003), Key(1002), Key(1001),
                                             Key(999),  Key(998),  Key(997),  Key(996),  Key(995)};
  EXPECT_EQ(history.Recent(), expected);

  // Another size under the same name is another file: it starts afresh.
  EXPECT_EQ(history.StartAt(Key(1004), 101), 0);
  history.Opened(Key(1004), 101, now++);
  EXPECT_EQ(history.StartAt(Key(1004), 101), 0);
  EXPECT_EQ(history.StartAt(Key(1004), 100), 0);

  history.DropFromRecent(Key(1000), now++);
  EXPECT_EQ(history.Recent().size(), 10u);
  EXPECT_EQ(history.Recent()[0], Key(1004));
  EXPECT_EQ(history.Recent()[9], Key(994));

  // Read back as written, the caps hold too.
  History read;
  ASSERT_TRUE(ParseHistory(SerializeHistory(history), read));
  EXPECT_EQ(read.Recent(), history.Recent());
  EXPECT_EQ(read.Entries().size(), History::kMaxEntries);

  history.Clear(now++);
  EXPECT_TRUE(history.Recent().empty());
  EXPECT_TRUE(history.Entries().empty());
}

TEST(History, StampsStayInOrderWhenTheClockStandsOrGoesBack) {
  History history;
  history.Opened("/a", 1, 500);
  history.Opened("/b", 1, 500);
  history.Opened("/c", 1, 100);  // the clock was set back
  EXPECT_EQ(history.Recent(), (std::vector<std::string>{"/c", "/b", "/a"}));
  // After a merge with a disk from the future, new stamps are newer still.
  History disk;
  disk.Opened("/d", 1, 900);
  History merged = MergeHistories(disk, history);
  merged.Opened("/a", 1, 200);
  EXPECT_EQ(merged.Recent().front(), "/a");
  // Two windows that opened files in the same millisecond: both listed.
  History one, two;
  one.Opened("/one", 1, 700);
  two.Opened("/two", 1, 700);
  EXPECT_EQ(MergeHistories(one, two).Recent(), (std::vector<std::string>{"/one", "/two"}));
}

// Two windows at once: each merges what is on disk before it writes.
TEST(History, MergeKeepsBothWindowsAndTheNewerOfEachEntry) {
  History disk, mine;
  disk.Opened("/both", 1, 10);
  disk.Left("/both", 1, 40, 11);
  disk.Opened("/disk-only", 1, 12);
  mine.Opened("/mine-only", 1, 13);
  mine.Opened("/both", 1, 14);
  mine.Left("/both", 1, 70, 15);
  disk.Left("/disk-only", 1, 33, 16);

  History merged = MergeHistories(disk, mine);
  EXPECT_EQ(merged.StartAt("/both", 1), 70);
  EXPECT_EQ(merged.StartAt("/disk-only", 1), 33);
  EXPECT_EQ(merged.Recent(), (std::vector<std::string>{"/both", "/mine-only", "/disk-only"}));
  // The same whichever side is on disk, ties aside.
  EXPECT_EQ(SerializeHistory(MergeHistories(mine, disk)), SerializeHistory(merged));

  // A clear in one window empties the other's older entries too, but not
  // what the other did after it.
  History cleared = merged;
  cleared.Clear(20);
  mine.Opened("/after-clear", 1, 30);
  History again = MergeHistories(cleared, mine);
  EXPECT_EQ(again.Recent(), (std::vector<std::string>{"/after-clear"}));
  EXPECT_EQ(again.StartAt("/both", 1), 0);
  History back;
  ASSERT_TRUE(ParseHistory(SerializeHistory(again), back));
  EXPECT_EQ(back.ClearedAt(), again.ClearedAt());
  EXPECT_EQ(MergeHistories(back, merged).Recent(), again.Recent());

  // A file dropped from the recent list stays dropped.
  History dropped = merged;
  dropped.DropFromRecent("/mine-only", 40);
  EXPECT_EQ(MergeHistories(merged, dropped).Recent(), (std::vector<std::string>{"/both", "/disk-only"}));

  // The union is capped again.
  History many, others;
  for (int i = 0; i < 800; ++i) many.Opened(Key(i), 1, 100 + i);
  for (int i = 800; i < 1600; ++i) others.Opened(Key(i), 1, 100 + i);
  const History capped = MergeHistories(many, others);
  EXPECT_EQ(capped.Entries().size(), History::kMaxEntries);
  EXPECT_EQ(capped.StartAt(Key(599), 1), 0);
  EXPECT_EQ(capped.Recent().back(), Key(1590));
}

TEST(History, ResumeTwoSecondsBackExceptNearEitherEnd) {
  const struct {
    double leftAt, duration;
    bool ended;
    double start;
  } cases[] = {
      {33, 55, false, 31},       {5, 55, false, 0},          {9.9, 55, false, 0},   {10, 55, false, 8},
      {45, 55, false, 43},       {45.1, 55, false, 0},       {33, 55, true, 0},     {33, 0, false, 31},
      {5000, 0, false, 4998},    {3000, 7200, false, 2998},  {15, 19, false, 0},    {-3, 55, false, 0},
      {NAN, 55, false, 0},       {33, NAN, false, 31},       {INFINITY, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leftAt << " of " << c.duration << (c.ended ? ", ended" : ""));
    EXPECT_DOUBLE_EQ(ResumePosition(c.leftAt, c.duration, c.ended), c.start);
  }
  EXPECT_EQ(ResumedText(754), L"Resumed at 12:34");
  EXPECT_EQ(ResumedText(31.9), L"Resumed at 0:31");
  EXPECT_EQ(ResumedText(3 * 3600 + 62), L"Resumed at 3:01:02");

  // Stored in tenths: what goes in comes out, rounded to a tenth.
  History history;
  history.Left("/a", 1, 1234.56, 1);
  EXPECT_DOUBLE_EQ(history.StartAt("/a", 1), 1234.6);
  history.Left("/a", 1, -1, 2);
  EXPECT_EQ(history.StartAt("/a", 1), 0);
  history.Left("/a", 1, 1e12, 3);
  EXPECT_DOUBLE_EQ(history.StartAt("/a", 1), History::kMaxTenths / 10.0);
}

TEST(History, Utf16NamesGoToOneKeyAndBack) {
  const struct {
    const char* name;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"C:\\v\\a.flv", "C:\\v\\a.flv"},
      {"accented", u"caf\u00e9", "caf\xc3\xa9"},
      {"a pair", u"\U0001F3AC", "\xf0\x9f\x8e\xac"},
      {"lone high", std::u16string(1, 0xD800) + u"x", "\xed\xa0\x80x"},
      {"lone low", u"x" + std::u16string(1, 0xDC80), "x\xed\xb2\x80"},
      {"high at the end", u"x" + std::u16string(1, 0xDBFF), "x\xed\xaf\xbf"},
      {"low then high", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xed\xb0\x80\xed\xa0\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Wtf8FromUtf16(c.text), c.bytes);
    std::u16string back;
    EXPECT_TRUE(Utf16FromWtf8(c.bytes, back));
    EXPECT_EQ(back, c.text);
  }
  // Bytes no UTF-16 gives: a pair spelled as two surrogates, overlong, cut,
  // beyond U+10FFFF, a stray continuation.
  for (const std::string& bad : {"\xed\xa0\x80\xed\xb0\x80"s, "\xc0\xaf"s, "\xe2\x82"s, "\xf4\x90\x80\x80"s, "\x80"s}) {
    std::u16string text = u"junk";
    EXPECT_FALSE(Utf16FromWtf8(bad, text));
    EXPECT_TRUE(text.empty());
  }
  // Linux names are their own bytes, whatever they hold.
  const std::string raw = "/v/\xff\xfe\n\\ caf\xc3\xa9";
  EXPECT_EQ(HistoryKeyOf(PathOfHistoryKey(raw)), raw);
}

}  // namespace
}  // namespace lumivo
