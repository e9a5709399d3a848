#include <gtest/gtest.h>

#include "PlayState.h"

namespace {

using standin::kWmChar;
using standin::kWmKeyDown;
using standin::kWmKeyUp;
using standin::PlayState;

TEST(PlayState, KeyDownsDriveIt) {
  PlayState state;
  state.Advance(1500);
  EXPECT_EQ(state.PositionMs(), 1500u);

  // The forwarded 'p' arrives as key-down, character and key-up: one toggle.
  EXPECT_TRUE(state.OnKey(kWmKeyDown, 112));
  EXPECT_FALSE(state.OnKey(kWmChar, 112));
  EXPECT_FALSE(state.OnKey(kWmKeyUp, 112));
  EXPECT_TRUE(state.Paused());
  state.Advance(5000);
  EXPECT_EQ(state.PositionMs(), 1500u) << "paused does not move";

  EXPECT_TRUE(state.OnKey(kWmKeyDown, 39));
  EXPECT_EQ(state.PositionMs(), 11500u);
  EXPECT_TRUE(state.OnKey(kWmKeyDown, 37));
  EXPECT_TRUE(state.OnKey(kWmKeyDown, 37));
  EXPECT_EQ(state.PositionMs(), 0u) << "never before the start";
  EXPECT_FALSE(state.OnKey(kWmKeyDown, 80)) << "only the code 112 pauses";

  EXPECT_TRUE(state.OnKey(kWmKeyDown, 112));
  EXPECT_FALSE(state.Paused());
  state.Advance(100);
  EXPECT_EQ(state.PositionMs(), 100u);
}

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
  state.Advance(61999);
  state.OnKey(kWmKeyDown, 112);
  EXPECT_EQ(standin::StateLogLine(112, state), "paused 01:01");
  state.OnKey(kWmKeyDown, 39);
  EXPECT_EQ(standin::StateLogLine(39, state), "seek 01:11");
  EXPECT_EQ(standin::ClockText(0), "00:00");
  EXPECT_EQ(standin::ClockText(100 * 60 * 1000 + 5000), "100:05");
}

}  // namespace
