/*
 * Checks how mplayer's output is cut into lines and read, and how commands to it are worded. Bytes
 * go into PlayerLineSplitter in pieces of varying size and come out as complete lines;
 * ParsePlayerLine then turns one line into a PlayerLine. The parser is driven by tables of
 * LineCase values that share one parameterised test. The splitter tests mostly go through
 * SplitPieces, which also checks after each feed that the splitter holds no more than its limit.
 * The last two tests compare the seek, volume and mute commands with their exact text.
 */
#include "PlayerAnswers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {
namespace {

using Kind = PlayerLineKind;
using Exit = PlayerExitReason;

// The defaults are what a line that says nothing must parse to, and ReadsLine compares each field.
// So a volume case also demands that seconds stay 0 and exit stay kNone without having to say so.
struct LineCase {
  std::string line;
  Kind kind = Kind::kOther;
  bool answer = false;
  bool paused = false;
  double seconds = 0;
  Exit exit = Exit::kNone;
  double volume = 0;
  bool muted = false;
};

// Expects answer to be false: such a line must not count as the reply to a request. That covers
// text that does not begin with exactly ANS_, and also an ID_LENGTH whose number cannot be read.
LineCase Other(std::string line) { return {std::move(line)}; }
// Starts ANS_ but says nothing Lumivo reads: it still answers a request.
LineCase Unreadable(std::string line) { return {std::move(line), Kind::kOther, true}; }
// The builders fill LineCase by position, so a field inserted before the end of the struct would
// shift the values given here.
LineCase Paused(std::string line, bool paused) { return {std::move(line), Kind::kPaused, true, paused}; }
LineCase Position(std::string line, double s) { return {std::move(line), Kind::kPosition, true, false, s}; }
LineCase Length(std::string line, double s) { return {std::move(line), Kind::kLength, true, false, s}; }
// Same kind as ANS_LENGTH but with answer false: -identify makes the player print ID_LENGTH
// unasked, so it must not be matched to a request.
LineCase IdLength(std::string line, double s) { return {std::move(line), Kind::kLength, false, false, s}; }
LineCase Exits(std::string line, Exit exit) { return {std::move(line), Kind::kExit, false, false, 0, exit}; }
LineCase Volume(std::string line, double v) { return {std::move(line), Kind::kVolume, true, false, 0, Exit::kNone, v}; }
LineCase Mute(std::string line, bool m) { return {std::move(line), Kind::kMute, true, false, 0, Exit::kNone, 0, m}; }
// The line names no property, so the parser can only tell that some request failed, not which one.
LineCase Error(std::string line) { return {std::move(line), Kind::kError, true}; }

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it. The cut at
// 60 characters keeps the cases with 400 digits readable.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line.substr(0, 60) << '"'; }

class PlayerAnswersParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlayerAnswersParse, ReadsLine) {
  const LineCase& c = GetParam();
  const PlayerLine got = ParsePlayerLine(c.line);
  EXPECT_EQ(got.kind, c.kind);
  EXPECT_EQ(got.answer, c.answer);
  EXPECT_EQ(got.paused, c.paused);
  EXPECT_DOUBLE_EQ(got.seconds, c.seconds);
  // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own. Without it
  // "ANS_TIME_POSITION=-0.0" would pass even if the minus survived.
  EXPECT_FALSE(std::signbit(got.seconds));
  EXPECT_EQ(got.exit, c.exit);
  EXPECT_DOUBLE_EQ(got.volume, c.volume);
  // The same for the clamp: "ANS_volume=-0.000000" and "ANS_volume=-1" must both give 0 without a
  // sign.
  EXPECT_FALSE(std::signbit(got.volume));
  EXPECT_EQ(got.muted, c.muted);
}

// Captured from mplayer 1.5 (Debian 2:1.5+svn38408-1) run with
// -slave -quiet -identify -vo null -ao null on tests/fixtures/media.
INSTANTIATE_TEST_SUITE_P(Captured, PlayerAnswersParse, ::testing::Values(
    Paused("ANS_pause=no", false),
    Paused("ANS_pause=yes", true),
    Position("ANS_TIME_POSITION=0.0", 0),
    Position("ANS_TIME_POSITION=1.7", 1.7),
    Position("ANS_TIME_POSITION=2.8", 2.8),
    Length("ANS_LENGTH=55.00", 55),
    IdLength("ID_LENGTH=55.00", 55),
    IdLength("ID_LENGTH=0.60", 0.6),
    Exits("ID_EXIT=EOF", Exit::kEndOfFile),
    Exits("ID_EXIT=QUIT", Exit::kQuit),
    Exits("ID_EXIT=NONE", Exit::kError),  // an unknown option
    Error("ANS_ERROR=PROPERTY_UNKNOWN"),  // get_property nosuchprop
    Error("ANS_ERROR=PROPERTY_UNAVAILABLE"),  // get_property volume, a file without sound
    Volume("ANS_volume=90.909088", 90.909088),
    Volume("ANS_volume=55.000000", 55),  // after volume 55 1
    Mute("ANS_mute=no", false),
    Mute("ANS_mute=yes", true),  // after mute 1
    Unreadable("ANS_length=55.000000"),  // get_property length: not what Lumivo asks
    Unreadable("ANS_time_pos=2.800000"),
    Other("ID_START_TIME=0.00"),
    Other("ID_SIGNAL=15"),
    Other("Exiting... (End of file)"),
    Other("")));

// A number is digits, optionally a point with digits on both sides, and a minus only if the digits
// amount to zero. The sign rule looks at the digits, not at the converted value: 0.000...1 with
// 400 zeros underflows to 0 and is accepted, but the same text with a minus is unreadable. A value
// too large for a double is refused, not turned into infinity. In the last case the literal is
// split so that \0 and 5 do not join into one octal escape, and the length 13 keeps the bytes
// after the NUL.
INSTANTIATE_TEST_SUITE_P(Numbers, PlayerAnswersParse, ::testing::Values(
    Position("ANS_TIME_POSITION=12.3", 12.3),
    Length("ANS_LENGTH=60.00", 60),
    Position("ANS_TIME_POSITION=0", 0),
    Position("ANS_TIME_POSITION=-0.0", 0),
    Position("ANS_TIME_POSITION=-0", 0),
    Position("ANS_TIME_POSITION=007.50", 7.5),
    IdLength("ID_LENGTH=86399.999", 86399.999),
    IdLength("ID_LENGTH=0.1000000000000000000000001", 0.1),
    IdLength("ID_LENGTH=12345678901234567890123", 1.2345678901234567890123e22),
    IdLength("ID_LENGTH=0." + std::string(400, '0') + "1", 0),
    Other("ID_LENGTH=1" + std::string(400, '0')),  // beyond a double
    Other("ID_LENGTH=1" + std::string(400, '0') + ".5"),
    Unreadable("ANS_TIME_POSITION=-1.5"),
    Unreadable("ANS_TIME_POSITION=-0.001"),
    Unreadable("ANS_TIME_POSITION=-0." + std::string(400, '0') + "1"),
    Unreadable("ANS_TIME_POSITION=12.3x"),
    Unreadable("ANS_TIME_POSITION="),
    Unreadable("ANS_TIME_POSITION=nan"),
    Unreadable("ANS_TIME_POSITION=inf"),
    Unreadable("ANS_TIME_POSITION=1e2"),
    Unreadable("ANS_TIME_POSITION=1,5"),  // a comma locale's decimal point
    Unreadable("ANS_TIME_POSITION=12."),
    Unreadable("ANS_TIME_POSITION=.5"),
    Unreadable("ANS_TIME_POSITION=1.2.3"),
    Unreadable("ANS_TIME_POSITION=+1"),
    Unreadable("ANS_TIME_POSITION=-"),
    Unreadable("ANS_TIME_POSITION=0x10"),
    Unreadable("ANS_TIME_POSITION= 12"),
    Unreadable("ANS_TIME_POSITION=12 "),
    Unreadable("ANS_LENGTH=55.00\r"),
    Other(std::string("ID_LENGTH=5\0" "5", 13))));

// Volume and mute as get_property prints them; out of range is clamped,
// anything else unreadable.
INSTANTIATE_TEST_SUITE_P(Sound, PlayerAnswersParse, ::testing::Values(
    Volume("ANS_volume=55", 55),
    Volume("ANS_volume=100.000000", 100),
    Volume("ANS_volume=0.000000", 0),
    Volume("ANS_volume=0.5", 0.5),
    Volume("ANS_volume=-1", 0),
    Volume("ANS_volume=-0.000000", 0),
    Volume("ANS_volume=-" + std::string(30, '9'), 0),
    Volume("ANS_volume=250", 100),
    Volume("ANS_volume=100.000001", 100),
    Unreadable("ANS_volume="),
    Unreadable("ANS_volume=abc"),
    Unreadable("ANS_volume=nan"),
    Unreadable("ANS_volume=-"),
    Unreadable("ANS_volume=--1"),
    Unreadable("ANS_volume=50,5"),
    Unreadable("ANS_volume=50.0 "),
    Unreadable("ANS_volume=1" + std::string(400, '0')),
    Unreadable("ANS_volume=-1" + std::string(400, '0')),
    Unreadable("ANS_VOLUME=50"),
    Unreadable("ANS_mute=maybe"),
    Unreadable("ANS_mute=1"),
    Unreadable("ANS_mute=YES"),
    Unreadable("ANS_mute="),
    Unreadable("ANS_mute=yes\r"),
    Error("ANS_ERROR=ERROR"),
    Error("ANS_ERROR="),
    Unreadable("ANS_ERROR"),
    Unreadable("ANS_error=PROPERTY_UNAVAILABLE"),
    Unreadable("ANS_"),
    Other("ANS"),
    Other(" ANS_volume=50"),
    Other("volume=50")));

// Names and values match by exact case from the first byte. The prefix ANS_ alone makes a line an
// answer, so "ANS_pause" without "=" still takes up a request, while "ID_EXIT" without "=" is
// nothing. After "ID_EXIT=", whatever is not exactly EOF or QUIT counts as an error exit, even an
// empty value or "EOF\r": the parser leaves a CR in place and relies on the splitter to have
// removed it.
INSTANTIATE_TEST_SUITE_P(Malformed, PlayerAnswersParse, ::testing::Values(
    Unreadable("ANS_pause=YES"),
    Unreadable("ANS_pause=yes "),
    Unreadable("ANS_pause=yesno"),
    Unreadable("ANS_pause="),
    Unreadable("ANS_pause=1"),
    Unreadable("ANS_PAUSE=yes"),
    Other("ans_pause=yes"),
    Other(" ANS_pause=yes"),
    Unreadable("ANS_pause"),
    Other("XANS_pause=yes"),
    Unreadable("ANS_TIME_POSITION"),
    Other("ID_LENGTH:55.00"),
    Exits("ID_EXIT=ERROR", Exit::kError),
    Exits("ID_EXIT=", Exit::kError),
    Exits("ID_EXIT=eof", Exit::kError),
    Exits("ID_EXIT=EOF\r", Exit::kError),
    Other("ID_EXIT"),
    Other("id_exit=EOF")));

// The lines a splitter reports for bytes fed in the given pieces.
std::vector<std::string> SplitPieces(PlayerLineSplitter& splitter, const std::vector<std::string_view>& pieces) {
  // Each line is copied into a string, because the view passed to the callback need not outlive
  // the Feed call. The splitter belongs to the caller, who can ask it afterwards what is still
  // pending.
  std::vector<std::string> lines;
  for (std::string_view piece : pieces) {
    splitter.Feed(piece.data(), piece.size(), [&](std::string_view line) { lines.emplace_back(line); });
    // Must hold after each piece, also in the middle of a line that is already too long; this is
    // what keeps memory bounded when no LF comes.
    EXPECT_LE(splitter.Pending(), PlayerLineSplitter::kMaxLine);
  }
  return lines;
}

// Uses a fresh splitter, so nothing from an earlier run leaks in; bytes after the last LF vanish
// with it. The result serves as the reference for the runs cut in two.
std::vector<std::string> SplitWhole(std::string_view bytes) {
  PlayerLineSplitter splitter;
  return SplitPieces(splitter, {bytes});
}

// The field pending is the number of bytes the splitter still holds after the last LF, such as 7
// for a trailing "ID_EXIT".
struct SplitCase {
  std::string bytes;
  std::vector<std::string> lines;
  size_t pending;
};

// PrintToString escapes CR, LF and NUL, which would otherwise be invisible or garble the report of
// a failing case.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.bytes); }

class PlayerAnswersLineEnds : public ::testing::TestWithParam<SplitCase> {};

// Both checks are needed: the lines show what was handed on, and Pending shows that an unfinished
// rest was kept and not lost or reported early.
TEST_P(PlayerAnswersLineEnds, CutsAtLf) {
  const SplitCase& c = GetParam();
  PlayerLineSplitter splitter;
  EXPECT_EQ(SplitPieces(splitter, {c.bytes}), c.lines);
  EXPECT_EQ(splitter.Pending(), c.pending);
}

// Only LF ends a line, and just one CR directly before it is removed: "a\r\r\n" gives "a\r", and
// the CR in "a\rb\n" stays. A lone "\r" is held as 1 pending byte, since an LF may still follow.
// Empty lines are reported too. The NUL case passes its lengths, 4 and 3, because a plain literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Ends, PlayerAnswersLineEnds, ::testing::Values(
    SplitCase{"ANS_pause=yes\r\nANS_LENGTH=55.00\r\n", {"ANS_pause=yes", "ANS_LENGTH=55.00"}, 0},
    SplitCase{"ANS_pause=yes\nANS_LENGTH=55.00\n", {"ANS_pause=yes", "ANS_LENGTH=55.00"}, 0},
    SplitCase{"ANS_pause=yes\nANS_LENGTH=55.00\r\nID_EXIT", {"ANS_pause=yes", "ANS_LENGTH=55.00"}, 7},
    SplitCase{"\n\r\n", {"", ""}, 0},
    SplitCase{"a\rb\n", {"a\rb"}, 0},
    SplitCase{"a\r\r\n", {"a\r"}, 0},
    SplitCase{"\r", {}, 1},
    SplitCase{"", {}, 0},
    SplitCase{std::string("a\0b\n", 4), {std::string("a\0b", 3)}, 0}));

// What the player printed for a run of requests, as the Windows build ends lines.
constexpr std::string_view kTranscript =
    "Starting playback...\r\n"
    "ANS_pause=no\r\n"
    "ANS_TIME_POSITION=1.7\r\n"
    "ANS_LENGTH=55.00\r\n"
    "ANS_ERROR=PROPERTY_UNKNOWN\r\n"
    "\r\n"
    "Exiting... (End of file)\r\n"
    "ID_EXIT=EOF\r\n";

// Written out by hand, so that the splitter is compared with more than its own output. The blank
// line in the transcript must appear as an empty string.
const std::vector<std::string> kTranscriptLines = {
    "Starting playback...", "ANS_pause=no", "ANS_TIME_POSITION=1.7", "ANS_LENGTH=55.00",
    "ANS_ERROR=PROPERTY_UNKNOWN", "", "Exiting... (End of file)", "ID_EXIT=EOF"};

TEST(PlayerAnswersSplitter, SameLinesWhereverTwoFeedsMeet) {
  for (std::string_view bytes : {kTranscript, std::string_view("ANS_pause=yes\nID_LENGTH=0.60\n\nID_EXIT=QUIT\n")}) {
    const std::vector<std::string> whole = SplitWhole(bytes);
    if (bytes == kTranscript) {
      EXPECT_EQ(whole, kTranscriptLines);
    }
    // Runs from 0 up to and including the size, so one of the two feeds is empty at either end.
    // One of the cuts falls between each CR and its LF, where the CR must be held back until the
    // next feed.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      PlayerLineSplitter splitter;
      EXPECT_EQ(SplitPieces(splitter, {bytes.substr(0, cut), bytes.substr(cut)}), whole) << "cut at " << cut;
      EXPECT_EQ(splitter.Pending(), 0u);
    }
  }
}

TEST(PlayerAnswersSplitter, OneByteAtATime) {
  std::vector<std::string_view> bytes;
  // The pieces are views into kTranscript, which has static storage, so they stay valid. No line
  // arrives whole here, so each one has to be put together inside the splitter.
  for (size_t i = 0; i < kTranscript.size(); ++i) bytes.push_back(kTranscript.substr(i, 1));
  PlayerLineSplitter splitter;
  EXPECT_EQ(SplitPieces(splitter, bytes), kTranscriptLines);
}

// Lines at the length limit, with each line end, cut at every position.
TEST(PlayerAnswersSplitter, LimitHoldsWhereverFeedsMeet) {
  // The limit counts the line without its end: kMax bytes pass with LF and with CR LF, and kMax +
  // 1 bytes are dropped whole, while the line after them still arrives.
  constexpr size_t kMax = PlayerLineSplitter::kMaxLine;
  for (size_t length : {kMax - 1, kMax, kMax + 1}) {
    for (std::string_view end : {"\n", "\r\n"}) {
      const std::string line(length, 'y');
      const std::string bytes = line + std::string(end) + "ANS_pause=yes\n";
      std::vector<std::string> expected;
      if (length <= kMax) expected.push_back(line);
      expected.push_back("ANS_pause=yes");
      // The hardest cut is after the CR of a line of exactly kMax bytes. The first feed then
      // brought kMax + 1 bytes, yet SplitPieces demands Pending of at most kMax, and the line must
      // still be reported once the LF comes.
      for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        PlayerLineSplitter splitter;
        const std::string_view all(bytes);
        ASSERT_EQ(SplitPieces(splitter, {all.substr(0, cut), all.substr(cut)}), expected)
            << "length " << length << ", end " << end.size() << " bytes, cut at " << cut;
      }
    }
  }
}

TEST(PlayerAnswersSplitter, FloodOfLinesHandedOnInPlace) {
  constexpr int kCount = 200000;
  std::string bytes;
  for (int i = 0; i < kCount; ++i) bytes += "ANS_TIME_POSITION=" + std::to_string(i) + ".5\r\n";

  // Fed whole: every line is reported where it lies in the bytes, not copied.
  PlayerLineSplitter splitter;
  int count = 0;
  bool inPlace = true;
  bool values = true;
  splitter.Feed(bytes.data(), bytes.size(), [&](std::string_view line) {
    // The flags gather the outcome of all lines and are checked once after the feed, so a fault
    // does not print 200000 failures.
    inPlace = inPlace && line.data() >= bytes.data() && line.data() + line.size() <= bytes.data() + bytes.size();
    const PlayerLine parsed = ParsePlayerLine(line);
    // Comparing with count also proves the order of the lines. Plain equality is enough, because a
    // whole number of this size plus 0.5 is exact in a double.
    values = values && parsed.kind == Kind::kPosition && parsed.seconds == count + 0.5;
    ++count;
  });
  EXPECT_EQ(count, kCount);
  EXPECT_TRUE(inPlace);
  EXPECT_TRUE(values);

  // Fed as pipe reads of an odd size, lines cross the read borders.
  PlayerLineSplitter reads;
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < bytes.size(); at += 4093) pieces.push_back(std::string_view(bytes).substr(at, 4093));
  const std::vector<std::string> lines = SplitPieces(reads, pieces);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kCount));
  EXPECT_EQ(lines.front(), "ANS_TIME_POSITION=0.5");
  EXPECT_EQ(lines.back(), "ANS_TIME_POSITION=" + std::to_string(kCount - 1) + ".5");
  EXPECT_EQ(reads.Pending(), 0u);
}

TEST(PlayerAnswersSplitter, MebibyteWithoutLfIsDroppedAndNextLineComes) {
  const std::string flood(size_t{1} << 20, 'x');
  for (size_t read : {flood.size(), size_t{65536}, size_t{4097}, size_t{1}}) {
    PlayerLineSplitter splitter;
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at < flood.size(); at += read) pieces.push_back(std::string_view(flood).substr(at, read));
    // This CR LF ends the flood, which must yield no line at all, not even a shortened one. The
    // line after it shows that the splitter has recovered, and the 7 bytes of "ID_EXIT" that it
    // stores normally again.
    pieces.push_back("\r\nANS_pause=yes\r\nID_EXIT");
    EXPECT_EQ(SplitPieces(splitter, pieces), std::vector<std::string>{"ANS_pause=yes"}) << "reads of " << read;
    EXPECT_EQ(splitter.Pending(), 7u);
  }
}

// Once a line is too long, the rest up to its LF must be skipped. If the splitter started afresh
// at the limit, the tail would look like a real "ANS_pause=yes" and report a pause that never
// happened.
TEST(PlayerAnswersSplitter, TailOfLongLineIsNoAnswer) {
  constexpr size_t kMax = PlayerLineSplitter::kMaxLine;
  const std::string answer = "ANS_pause=yes";
  // The answer starts right at the limit, straddles it, after a lone CR, far beyond.
  const std::vector<std::string> longLines = {
      std::string(kMax, 'x') + answer, std::string(kMax - 5, 'x') + answer,
      std::string(kMax, 'x') + "\r" + answer, std::string(3 * kMax, 'x') + answer};
  for (const std::string& longLine : longLines) {
    const std::string bytes = longLine + "\r\nANS_pause=no\r\n";
    // Reads of kMax bytes put a border exactly at the limit, so that in the first case the second
    // feed begins with the tempting answer itself.
    for (size_t read : {bytes.size(), size_t{1000}, size_t{kMax}}) {
      PlayerLineSplitter splitter;
      std::vector<std::string_view> pieces;
      for (size_t at = 0; at < bytes.size(); at += read) pieces.push_back(std::string_view(bytes).substr(at, read));
      const std::vector<std::string> lines = SplitPieces(splitter, pieces);
      // Has to stop the test on a mismatch, because lines[0] below needs at least one line.
      ASSERT_EQ(lines, std::vector<std::string>{"ANS_pause=no"}) << longLine.size() << " bytes, reads of " << read;
      EXPECT_FALSE(ParsePlayerLine(lines[0]).paused);
    }
  }
}

// The text has one decimal and a point. Rounding is to the nearest tenth with halves going up, and
// it carries: 59.96 becomes 60.0. Negative values, negative infinity and NaN all become 0.0,
// without a minus sign. Very large values end at 359996400.0, so there is no exponent or "inf" in
// a command.
TEST(PlayerCommands, SeekToTenthsWithoutLocale) {
  const struct {
    double seconds;
    const char* command;
  } cases[] = {
      {12.3, "pausing_keep seek 12.3 2\n"},
      {75, "pausing_keep seek 75.0 2\n"},
      {0, "pausing_keep seek 0.0 2\n"},
      {0.04, "pausing_keep seek 0.0 2\n"},
      {0.25, "pausing_keep seek 0.3 2\n"},  // a half rounds up
      {12.34, "pausing_keep seek 12.3 2\n"},
      {59.96, "pausing_keep seek 60.0 2\n"},
      {3600.5, "pausing_keep seek 3600.5 2\n"},
      {86399.94, "pausing_keep seek 86399.9 2\n"},
      {-1, "pausing_keep seek 0.0 2\n"},
      {-0.0, "pausing_keep seek 0.0 2\n"},
      {-INFINITY, "pausing_keep seek 0.0 2\n"},
      {NAN, "pausing_keep seek 0.0 2\n"},
      // Far past any film the text stays short and whole.
      {1e300, "pausing_keep seek 359996400.0 2\n"},
      {INFINITY, "pausing_keep seek 359996400.0 2\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SeekCommand(c.seconds), c.command) << c.seconds;
}

// Values outside 0 to 100 are pulled to the nearer end, also at the limits of int. The trailing 1
// makes the volume absolute; without it mplayer takes the number as a step.
TEST(PlayerCommands, VolumeAbsoluteAndClamped) {
  const struct {
    int volume;
    const char* command;
  } cases[] = {
      {55, "pausing_keep_force volume 55 1\n"},   {0, "pausing_keep_force volume 0 1\n"},
      {100, "pausing_keep_force volume 100 1\n"}, {-5, "pausing_keep_force volume 0 1\n"},
      {101, "pausing_keep_force volume 100 1\n"}, {INT_MIN, "pausing_keep_force volume 0 1\n"},
      {INT_MAX, "pausing_keep_force volume 100 1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeCommand(c.volume), c.command) << c.volume;
  // The wanted state is sent as 1 or 0. A bare mute command would toggle, and then the result
  // would depend on what the player had before.
  EXPECT_EQ(MuteCommand(true), "pausing_keep_force mute 1\n");
  EXPECT_EQ(MuteCommand(false), "pausing_keep_force mute 0\n");
}

}  // namespace
}  // namespace lumivo
