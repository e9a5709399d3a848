/*
 * Checks the text commands that steer playback, from raw input to the state they leave behind.
 * SlaveLineSplitter collects reads into whole lines, and RunSlaveCommand applies one line to a
 * PlayState, which also holds the Mixer for volume and mute. What the command did comes back in a
 * SlaveOutcome: the answer and warning text, the log lines for state and sound, whether the
 * command was known, and whether it ended a pause. A prefix on the line decides what happens to
 * the pause, and without one a valid command ends it, apart from pause itself, which toggles. A
 * rejected line must change nothing.
 */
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
    // The answer reflects the moment the command runs. Under pausing_toggle a paused clip still
    // answers yes, although it plays once the line is done.
    const char* answer;
    bool pausedAfter;
    // Seeks are given in seconds or percent and end inside the clip. From 12340, "seek -20" would
    // reach -7660 and stops at 0; "seek 50 1" is half of 100000; "seek 500 2" stops at 100000.
    uint64_t positionAfter;
    // Empty when neither the pause nor the position was touched. A seek that also ends a pause
    // logs the seek alone, and the clock drops parts of a second, so 5500 ms is 00:05.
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
      {"pausing_keep_force seek -5 0", true, "", true, 7340, "seek 00:07"},
      {"seek 10", true, "", false, 22340, "seek 00:22"},
      {"seek 50 1", false, "", false, 50000, "seek 00:50"},
      {"seek 500 2", false, "", false, 100000, "seek 01:40"},
      {"  seek\t1 0  ", false, "", false, 13340, "seek 00:13"},
      // The sound follows the same rules.
      {"volume 50 1", true, "", false, 12340, "playing 00:12"},
      {"pausing_keep volume 50 1", true, "", true, 12340, ""},
      {"pausing_keep_force mute", true, "", true, 12340, ""},
      {"mute 1", true, "", false, 12340, "playing 00:12"},
      {"get_property volume", true, "ANS_volume=100.000000\r\n", false, 12340, "playing 00:12"},
      {"pausing_keep_force get_property mute", true, "ANS_mute=no\r\n", true, 12340, ""},
  };
  for (const auto& c : cases) {
    PlayState state(100000);
    // The time is advanced before the pause is set, since a paused clip would stay at 0.
    state.Advance(12340);
    state.SetPaused(c.pausedBefore);
    const SlaveOutcome outcome = RunSlaveCommand(c.line, state);
    EXPECT_TRUE(outcome.known) << c.line;
    EXPECT_EQ(outcome.answer, c.answer) << c.line;
    EXPECT_EQ(state.Paused(), c.pausedAfter) << c.line;
    // True only for a change from paused to playing, whichever way it came about: a missing
    // prefix, pausing_toggle, or the pause command itself.
    EXPECT_EQ(outcome.unpaused, c.pausedBefore && !c.pausedAfter) << c.line;
    EXPECT_EQ(state.PositionMs(), c.positionAfter) << c.line;
    EXPECT_EQ(outcome.stateLine, c.stateLine) << c.line;
  }
}

TEST(SlaveCommands, VolumeAndMuteAsMPlayersMixer) {
  // Each case: a clip with sound at a volume, some lines, then what the
  // properties read and the log line of the last command.
  const struct {
    // A volume is kept as a float, which cannot hold 33.3 exactly; that is why the answer with six
    // decimals reads 33.299999.
    float volumeBefore;
    // The lines run in order on one state, so later ones meet what earlier ones left. In the last
    // row the step down from a muted 0 stays at 0 and ends the mute. The next mute therefore has
    // only 0 to keep, and ending a mute with 0 kept gives 100, as in the row that starts at volume
    // 0.
    std::vector<const char*> lines;
    const char* volume;
    const char* mute;
    // The log shows the volume as a whole number, so 33.3 appears as 33, and a mute command logs
    // the mute state instead of a volume.
    const char* soundLine;
  } cases[] = {
      // abs nonzero sets, clamped to 0..100; the value is a float as MPlayer's.
      {100, {"volume 50 1"}, "ANS_volume=50.000000\r\n", "ANS_mute=no\r\n", "volume 50"},
      {100, {"volume 33.3 1"}, "ANS_volume=33.299999\r\n", "ANS_mute=no\r\n", "volume 33"},
      {50, {"volume 150 -1"}, "ANS_volume=100.000000\r\n", "ANS_mute=no\r\n", "volume 100"},
      {50, {"volume -5 1"}, "ANS_volume=0.000000\r\n", "ANS_mute=no\r\n", "volume 0"},
      // Otherwise one step of 3 whatever the value: up when positive, else down.
      {50, {"volume 10"}, "ANS_volume=53.000000\r\n", "ANS_mute=no\r\n", "volume 53"},
      {50, {"volume -0.5 0"}, "ANS_volume=47.000000\r\n", "ANS_mute=no\r\n", "volume 47"},
      {50, {"volume 0"}, "ANS_volume=47.000000\r\n", "ANS_mute=no\r\n", "volume 47"},
      {99, {"volume 1"}, "ANS_volume=100.000000\r\n", "ANS_mute=no\r\n", "volume 100"},
      {2, {"volume -1", "volume -1"}, "ANS_volume=0.000000\r\n", "ANS_mute=no\r\n", "volume 0"},
      // Mute reads as volume 0 and gives the volume back when it ends.
      {40, {"mute"}, "ANS_volume=0.000000\r\n", "ANS_mute=yes\r\n", "mute on"},
      {40, {"mute", "mute"}, "ANS_volume=40.000000\r\n", "ANS_mute=no\r\n", "mute off"},
      {40, {"mute -1"}, "ANS_volume=0.000000\r\n", "ANS_mute=yes\r\n", "mute on"},
      {40, {"mute 7"}, "ANS_volume=0.000000\r\n", "ANS_mute=yes\r\n", "mute on"},
      {40, {"mute 0"}, "ANS_volume=40.000000\r\n", "ANS_mute=no\r\n", "mute off"},
      {40, {"mute 1", "mute 1", "mute 0"}, "ANS_volume=40.000000\r\n", "ANS_mute=no\r\n", "mute off"},
      {0, {"mute", "mute"}, "ANS_volume=100.000000\r\n", "ANS_mute=no\r\n", "mute off"},
      // Setting the volume ends a mute; a step starts from the 0 it reads.
      {40, {"mute", "volume 70 1"}, "ANS_volume=70.000000\r\n", "ANS_mute=no\r\n", "volume 70"},
      {40, {"mute", "volume 1"}, "ANS_volume=3.000000\r\n", "ANS_mute=no\r\n", "volume 3"},
      {40, {"mute", "volume -1", "mute", "mute"}, "ANS_volume=100.000000\r\n", "ANS_mute=no\r\n", "mute off"},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.volumeBefore) + ": " + c.lines.back();
    PlayState state(100000, standin::Mixer(c.volumeBefore));
    SlaveOutcome last;
    // Only the outcome of the last line is kept, so the checks on the log line and the empty
    // answer speak for that line alone.
    for (const char* line : c.lines) last = RunSlaveCommand(line, state);
    EXPECT_TRUE(last.known) << what;
    EXPECT_EQ(last.soundLine, c.soundLine) << what;
    EXPECT_TRUE(last.answer.empty()) << what;
    // Both properties are read after the outcome has been checked, because each read is a command
    // of its own with its own outcome.
    EXPECT_EQ(RunSlaveCommand("get_property volume", state).answer, c.volume) << what;
    EXPECT_EQ(RunSlaveCommand("get_property mute", state).answer, c.mute) << what;
  }
}

TEST(SlaveCommands, WithoutAudioVolumeAndMuteAreUnavailable) {
  const struct {
    const char* line;
    // The warning is apart from the answer: a property that cannot be read gives both texts, while
    // volume and mute commands without audio give neither.
    const char* warning;
    const char* answer;
  } cases[] = {
      {"get_property volume", "Failed to get value of property 'volume'.\r\n", "ANS_ERROR=PROPERTY_UNAVAILABLE\r\n"},
      {"get_property mute", "Failed to get value of property 'mute'.\r\n", "ANS_ERROR=PROPERTY_UNAVAILABLE\r\n"},
      {"get_property pause", "", "ANS_pause=no\r\n"},
      {"volume 50 1", "", ""},
      {"volume -1", "", ""},
      {"mute", "", ""},
      {"mute 0", "", ""},
  };
  for (const auto& c : cases) {
    PlayState state(100000, standin::Mixer::WithoutAudio());
    // Starting paused lets each row show that the line was accepted, as an accepted command
    // without a prefix ends the pause. For the same reason the pause property answers no.
    state.SetPaused(true);
    const SlaveOutcome outcome = RunSlaveCommand(c.line, state);
    EXPECT_TRUE(outcome.known) << "the command is MPlayer's, only the audio is missing: " << c.line;
    EXPECT_EQ(outcome.warning, c.warning) << c.line;
    EXPECT_EQ(outcome.answer, c.answer) << c.line;
    EXPECT_EQ(outcome.soundLine, "") << c.line;
    EXPECT_TRUE(outcome.unpaused) << "it still ends a pause: " << c.line;
    EXPECT_FALSE(state.Audio().HasAudio()) << c.line;
    EXPECT_FALSE(state.Audio().Muted()) << c.line;
  }
  // A clip with sound never warns.
  PlayState state;
  // This state is built without a mixer argument and still has sound, so a clip without audio has
  // to be asked for.
  EXPECT_EQ(RunSlaveCommand("get_property volume", state).warning, "");
  EXPECT_EQ(RunSlaveCommand("get_property mute", state).warning, "");
}

TEST(SlaveCommands, AnswersFollowTheClock) {
  PlayState state;
  EXPECT_EQ(RunSlaveCommand("get_time_pos", state).answer, "ANS_TIME_POSITION=0.0\r\n");
  EXPECT_EQ(RunSlaveCommand("get_time_length", state).answer, "ANS_LENGTH=3600.00\r\n");
  state.Advance(754321);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_pos", state).answer, "ANS_TIME_POSITION=754.3\r\n");
  // The position is rounded to one decimal: 754321 + 49 = 754370 ms, which is 754.37 s and so
  // reads 754.4. The clock in the log lines drops the fraction instead.
  state.Advance(49);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_pos", state).answer, "ANS_TIME_POSITION=754.4\r\n");
}

TEST(SlaveCommands, AnUnknownLengthIsAnsweredAsZeroWhileTheClipKeepsItsOwn) {
  PlayState state(100000);
  // This changes only what is reported. Seeking and the end of the clip still go by the 100000 ms,
  // so a seek to 250 s stops at 100 s, which is 01:40.
  state.SetLengthKnown(false);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_length", state).answer, "ANS_LENGTH=0.00\r\n");
  state.Advance(12340);
  EXPECT_EQ(RunSlaveCommand("pausing_keep_force get_time_pos", state).answer, "ANS_TIME_POSITION=12.3\r\n");
  EXPECT_EQ(RunSlaveCommand("seek 250 2", state).stateLine, "seek 01:40") << "still clamped to the clip";
  EXPECT_TRUE(state.Ended());
}

TEST(SlaveCommands, UnknownOrMalformedLinesChangeNothing) {
  // The whole line has to be valid before any of it takes effect. That covers a prefix with no
  // command, missing or extra arguments, names in upper case, and nan or inf, which a float parser
  // may well accept as numbers.
  for (const char* line : {"", "   ", "pausing_keep_force", "get_property", "get_property volume mute",
                           "get_time_pos 1", "frobnicate", "seek", "seek ten 0", "seek 10 x", "seek 1 0 0 0",
                           "seek nan 0", "pause now", "volume", "volume loud", "volume 5 1 1", "volume inf 1",
                           "mute on", "mute 1 1", "GET_TIME_POS", "pausing_keep_force quit_later"}) {
    // Each line gets a fresh state, paused and away from 0, so that a lost pause or a moved
    // position would show.
    PlayState state(100000);
    state.Advance(12340);
    state.SetPaused(true);
    const SlaveOutcome outcome = RunSlaveCommand(line, state);
    EXPECT_FALSE(outcome.known) << '"' << line << '"';
    EXPECT_TRUE(outcome.answer.empty()) << line;
    EXPECT_FALSE(outcome.unpaused) << line;
    EXPECT_TRUE(state.Paused()) << "a rejected command does not end a pause: " << line;
    EXPECT_EQ(state.PositionMs(), 12340u) << line;
    EXPECT_EQ(state.Audio().Volume(), 100) << line;
    EXPECT_FALSE(state.Audio().Muted()) << line;
  }
}

TEST(SlaveLines, SplitAtLfOrCrLfWhereverTheReadsEnd) {
  const struct {
    // One entry is one read, cut where it happens to end. In the third row the CR comes in one
    // read and the LF in the next, and the CR must still not end up in the line. A CR with no LF
    // after it is ordinary text, and empty lines are dropped.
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
    // Feed adds finished lines to the vector and keeps an unfinished one in the splitter for the
    // next read, so one splitter must see all the reads in order.
    for (const std::string& read : c.reads) splitter.Feed(read, lines);
    EXPECT_EQ(lines, c.lines) << c.reads[0];
  }
}

TEST(SlaveLines, AnEndlessLineCostsBoundedMemory) {
  SlaveLineSplitter splitter;
  std::vector<std::string> lines;
  const std::string chunk(100000, 'x');
  // 50 reads of 100000 bytes are 5000000 bytes without a line end.
  for (int i = 0; i < 50; ++i) splitter.Feed(chunk, lines);
  splitter.Feed("\nget_time_pos\n", lines);
  ASSERT_EQ(lines.size(), 2u);
  // The overlong line is still delivered, but cut to kMaxLine. What lies beyond is dropped up to
  // the LF, so it does not turn up as further lines.
  EXPECT_EQ(lines[0].size(), SlaveLineSplitter::kMaxLine);
  EXPECT_EQ(lines[1], "get_time_pos") << "the next line is whole again";
}

}  // namespace
