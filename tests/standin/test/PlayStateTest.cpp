/*
 * Checks the playback clock, the keys that steer it and the log lines that describe both. A
 * PlayState moves only when Advance is called, so the tests set the time exactly and need no
 * waiting. OnKey takes a window message with its key number, changes the pause or the position,
 * and returns whether the key did anything. KeyLogLine and StateLogLine then turn messages and the
 * resulting state into text.
 */
#include <gtest/gtest.h>

#include "PlayState.h"

namespace {

using standin::kWmChar;
using standin::kWmKeyDown;
using standin::kWmKeyUp;
using standin::PlayState;

TEST(PlayState, KeysActAsMPlayerForWindowsBindsThem) {
  // Each case starts 15 s in, paused or not, and sends one message.
  const struct {
    const char* what;
    bool pausedBefore;
    // The message decides what the number means. As a character 112 is 'p', but as a key it is F1;
    // 39 and 37 are the Right and Left keys, but ' and % as characters.
    uint32_t message;
    uint64_t key;
    bool acts;
    bool pausedAfter;
    uint64_t positionAfter;
  } cases[] = {
      {"'p' pauses", false, kWmChar, 112, true, true, 15000},
      {"'p' resumes", true, kWmChar, 112, true, false, 15000},
      {"key-down 112 is F1, unbound", false, kWmKeyDown, 112, false, false, 15000},
      {"key-up 112 does nothing", true, kWmKeyUp, 112, false, true, 15000},
      {"Right seeks on", false, kWmKeyDown, 39, true, false, 25000},
      {"Left seeks back", false, kWmKeyDown, 37, true, false, 5000},
      {"a seek ends a pause", true, kWmKeyDown, 39, true, false, 25000},
      {"the character ' does nothing", false, kWmChar, 39, false, false, 15000},
      {"the character % does nothing", true, kWmChar, 37, false, true, 15000},
      {"key-up 39 does nothing", false, kWmKeyUp, 39, false, false, 15000},
      {"key-down 80 ('P') is unbound", false, kWmKeyDown, 80, false, false, 15000},
      {"the character 'P' is unbound", false, kWmChar, 80, false, false, 15000},
  };
  for (const auto& c : cases) {
    PlayState state;
    // The clock has to run before the pause is set, because Advance has no effect while paused.
    state.Advance(15000);
    if (c.pausedBefore) state.TogglePause();
    EXPECT_EQ(state.OnKey(c.message, c.key), c.acts) << c.what;
    EXPECT_EQ(state.Paused(), c.pausedAfter) << c.what;
    EXPECT_EQ(state.PositionMs(), c.positionAfter) << c.what;
  }
}

TEST(PlayState, AForwardedKeystrokeTogglesOnceAndPauseStopsTheClock) {
  PlayState state;
  state.Advance(1500);
  EXPECT_EQ(state.PositionMs(), 1500u);
  // The forwarded 'p' arrives as key-down, character and key-up: one toggle.
  EXPECT_FALSE(state.OnKey(kWmKeyDown, 112));
  EXPECT_TRUE(state.OnKey(kWmChar, 112));
  EXPECT_FALSE(state.OnKey(kWmKeyUp, 112));
  EXPECT_TRUE(state.Paused());
  state.Advance(5000);
  EXPECT_EQ(state.PositionMs(), 1500u) << "paused does not move";
  // This second 'p' resumes play, so the next 100 ms count again and 1500 becomes 1600.
  state.OnKey(kWmChar, 112);
  state.Advance(100);
  EXPECT_EQ(state.PositionMs(), 1600u);
}

TEST(PlayState, PositionStaysInsideTheClip) {
  PlayState state(30000);
  EXPECT_EQ(state.LengthMs(), 30000u);
  // Left steps back 10 seconds, which from 0 would be negative; the position has to stop at 0
  // rather than wrap, as it is unsigned.
  state.OnKey(kWmKeyDown, 37);
  EXPECT_EQ(state.PositionMs(), 0u) << "never before the start";
  state.Advance(25000);
  EXPECT_FALSE(state.Ended());
  // 25000 plus the 10 second step would be 35000, beyond the 30000 of this clip.
  state.OnKey(kWmKeyDown, 39);
  EXPECT_EQ(state.PositionMs(), 30000u) << "never past the end";
  EXPECT_TRUE(state.Ended());

  PlayState hour;
  EXPECT_EQ(hour.LengthMs(), 3600000u) << "an hour unless a script says otherwise";
  hour.Advance(3599999);
  EXPECT_FALSE(hour.Ended());
  hour.Advance(1);
  EXPECT_TRUE(hour.Ended());
  hour.SeekTo(4000000);
  EXPECT_EQ(hour.PositionMs(), 3600000u);
  hour.SeekBy(-3590000);
  EXPECT_EQ(hour.PositionMs(), 10000u);
}

// wParam is written in decimal and lParam as eight upper-case hex digits, padded with zeros.
TEST(PlayLog, KeyLinesNameMessageAndExactParameters) {
  EXPECT_EQ(standin::KeyLogLine(kWmKeyDown, 112, 0xFF190001u), "key WM_KEYDOWN wParam=112 lParam=0xFF190001");
  EXPECT_EQ(standin::KeyLogLine(kWmChar, 112, 0xFF190001u), "key WM_CHAR wParam=112 lParam=0xFF190001");
  EXPECT_EQ(standin::KeyLogLine(kWmKeyUp, 39, 0xFF280001u), "key WM_KEYUP wParam=39 lParam=0xFF280001");
  EXPECT_EQ(standin::KeyLogLine(standin::kWmSysKeyDown, 115, 0x203E0001u), "key WM_SYSKEYDOWN wParam=115 lParam=0x203E0001");
  EXPECT_EQ(standin::KeyLogLine(standin::kWmSysKeyUp, 115, 0xC03E0001u), "key WM_SYSKEYUP wParam=115 lParam=0xC03E0001");
  EXPECT_EQ(standin::KeyLogLine(kWmKeyDown, 37, 0xABCu), "key WM_KEYDOWN wParam=37 lParam=0x00000ABC");
  EXPECT_EQ(standin::KeyLogLine(0x0200, 1, 1), "") << "not a key message";
}

TEST(PlayLog, StateLinesAndClock) {
  PlayState state;
  // 61999 ms is logged as 01:01, as the part of a second is dropped, not rounded. The seek below
  // adds 10000, which gives 71999 and so 01:11.
  state.Advance(61999);
  state.OnKey(kWmChar, 112);
  EXPECT_EQ(standin::StateLogLine(112, state), "paused 01:01");
  state.OnKey(kWmKeyDown, 39);
  EXPECT_EQ(standin::StateLogLine(39, state), "seek 01:11");
  // Only the text is asked for here, no key is sent: number 112 selects the paused or playing
  // wording, and the state says which of them holds.
  EXPECT_EQ(standin::StateLogLine(112, state), "playing 01:11") << "the seek ended the pause";
  EXPECT_EQ(standin::ClockText(0), "00:00");
  // Minutes run on past 59 instead of turning into hours: 6005000 ms is 100 minutes and 5 seconds.
  EXPECT_EQ(standin::ClockText(100 * 60 * 1000 + 5000), "100:05");
}

}  // namespace
