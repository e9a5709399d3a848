#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlaveCommands.h"

namespace {

using standin::PlayState;
using standin::RunSlaveCommand;
using standin::SlaveLineSplitter;
using standin::SlaveOutcome;

TEST(SlaveCommands, AnswersAndPauseRulesAsMPlayersMainLoop) {
  // Each case: a clip of 100 s, 12.34 s in, paused or not, then one line.
  const struct {
    const char* line;
    bool pausedBefore;
    const char* answer;
    bool pausedAfter;
    uint64_t positionAfter;
    const char* stateLine;
  } cases[] = {
      // What Lumivo asks keeps the pause as it is.
      {"pausing_keep_force get_property pause", true, "ANS_pause=yes\r\n", true, 12340, ""},
      {"pausing_keep_force get_property pause", false, "ANS_pause=no\r\n", false, 12340, ""},
      {"pausing_keep_force get_time_pos", true, "ANS_TIME_POSITION=12.3\r\n", true, 12340, ""},
      {"pausing_keep_force get_time_length", false, "ANS_LENGTH=100.00\r\n", false, 12340, ""},
      {"pausing_keep get_property pause", true, "ANS_pause=yes\r\n", true, 12340, ""},
      // Without a prefix the pause ends first, so the answer already says so.
      {"get_property pause", true, "ANS_pause=no\r\n", false, 12340, "playing 00:12"},
      {"get_time_pos", false, "ANS_TIME_POSITION=12.3\r\n", false, 12340, ""},
      {"pausing get_time_pos", false, "ANS_TIME_POSITION=12.3\r\n", true, 12340, "paused 00:12"},
      {"pausing_toggle get_property pause", true, "ANS_pause=yes\r\n", false, 12340, "playing 00:12"},
      // pause toggles, with or without a prefix.
      {"pause", false, "", true, 12340, "paused 00:12"},
      {"pause", true, "", false, 12340, "playing 00:12"},
      {"pausing_keep_force pause", false, "", true, 12340, "paused 00:12"},
      // Seeks: relative by default and with 0, absolute with 2, percent otherwise.
      {"seek 10 0", false, "", false, 22340, "seek 00:22"},
      {"seek -20", false, "", false, 0, "seek 00:00"},
      {"seek 5.5 2", true, "", false, 5500, "seek 00:05"},
      {"pausing_keep seek 60 2", true, "", true, 60000, "seek 01:00"},
      {"seek 50 1", false, "", false, 50000, "seek 00:50"},
      {"seek 500 2", false, "", false, 100000, "seek 01:40"},
      {"  seek\t1 0  ", false, "", false, 13340, "seek 00:13"},
      {"volume 50 1", true, "", false, 12340, "playing 00:12"},
      {"pausing_keep volume 50 1", true, "", true, 12340, ""},
  };
  for (const auto& c : cases) {
    PlayState state(100000);
    state.Advance(12340);
    state.SetPaused(c.pausedBefore);
    const SlaveOutcome outcome = RunSlaveCommand(c.line, state);
    EXPECT_TRUE(outcome.known) << c.line;
    EXPECT_EQ(outcome.answer, c.answer) << c.line;
    EXPECT_EQ(state.Paused(), c.pausedAfter) << c.line;
    EXPECT_EQ(outcome.unpaused, c.pausedBefore && !c.pausedAfter) << c.line;
    EXPECT_EQ(state.PositionMs(), c.positionAfter) << c.line;
    EXPECT_EQ(outcome.stateLine, c.stateLine) << c.line;
  }
}

TEST(SlaveCommands, AnswersFollowTheClock) {
  PlayState state;
  EXPECT_EQ(RunSlaveCommand("get_time_pos", state).answer, "ANS_TIME_POSITION=0.0\r\n");
  EXPECT_EQ(RunSlaveCommand("get_time_length", state).answer, "ANS_LENGTH=3600.00\r\n");
  state.Advance(754321);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_pos", state).answer, "ANS_TIME_POSITION=754.3\r\n");
  state.Advance(49);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_pos", state).answer, "ANS_TIME_POSITION=754.4\r\n");
}

TEST(SlaveCommands, UnknownOrMalformedLinesChangeNothing) {
  for (const char* line : {"", "   ", "pausing_keep_force", "get_property volume", "get_property", "get_time_pos 1",
                           "frobnicate", "seek", "seek ten 0", "seek 10 x", "seek 1 0 0 0", "seek nan 0",
                           "pause now", "volume", "GET_TIME_POS", "pausing_keep_force quit_later"}) {
    PlayState state(100000);
    state.Advance(12340);
    state.SetPaused(true);
    const SlaveOutcome outcome = RunSlaveCommand(line, state);
    EXPECT_FALSE(outcome.known) << '"' << line << '"';
    EXPECT_TRUE(outcome.answer.empty()) << line;
    EXPECT_FALSE(outcome.unpaused) << line;
    EXPECT_TRUE(state.Paused()) << "a rejected command does not end a pause: " << line;
    EXPECT_EQ(state.PositionMs(), 12340u) << line;
  }
}

TEST(SlaveLines, SplitAtLfOrCrLfWhereverTheReadsEnd) {
  const struct {
    std::vector<std::string> reads;
    std::vector<std::string> lines;
  } cases[] = {
      {{"pause\n"}, {"pause"}},
      {{"get_time_pos\r\nget_time_length\r\n"}, {"get_time_pos", "get_time_length"}},
      {{"pausing_keep_force get_", "property pause\r", "\nget_time_pos\n"},
       {"pausing_keep_force get_property pause", "get_time_pos"}},
      {{"\n\r\n\npause\n"}, {"pause"}},
      {{"no line end yet"}, {}},
      {{"a\rb\n"}, {"a\rb"}},
  };
  for (const auto& c : cases) {
    SlaveLineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& read : c.reads) splitter.Feed(read, lines);
    EXPECT_EQ(lines, c.lines) << c.reads[0];
  }
}

TEST(SlaveLines, AnEndlessLineCostsBoundedMemory) {
  SlaveLineSplitter splitter;
  std::vector<std::string> lines;
  const std::string chunk(100000, 'x');
  for (int i = 0; i < 50; ++i) splitter.Feed(chunk, lines);
  splitter.Feed("\nget_time_pos\n", lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), SlaveLineSplitter::kMaxLine);
  EXPECT_EQ(lines[1], "get_time_pos") << "the next line is whole again";
}

}  // namespace
