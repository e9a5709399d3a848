/*
 * Checks the playback speed steps, the text shown for them and the player command they produce.
 * One object goes through the whole test, so the order of the calls matters: up from 1 to 2,
 * reset, then down to 0.5.
 */
#include "PlaybackSpeed.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(PlaybackSpeed, StepsTextsAndCommands) {
  PlaybackSpeed speed;
  EXPECT_TRUE(speed.Normal());
  EXPECT_EQ(speed.StripText(), L"");
  EXPECT_EQ(speed.Command(), "pausing_keep_force speed_set 1\n");
  // Steps are quarters, which a double holds exactly, so the values can be compared with plain
  // equality.
  const struct {
    double value;
    const wchar_t* text;
    const char* command;
  } up[] = {{1.25, L"1.25x", "pausing_keep_force speed_set 1.25\n"},
            {1.5, L"1.5x", "pausing_keep_force speed_set 1.5\n"},
            {1.75, L"1.75x", "pausing_keep_force speed_set 1.75\n"},
            {2, L"2x", "pausing_keep_force speed_set 2\n"}};
  for (const auto& step : up) {
    EXPECT_TRUE(speed.Faster());
    EXPECT_EQ(speed.Value(), step.value);
    EXPECT_EQ(speed.StripText(), step.text);
    EXPECT_EQ(speed.Command(), step.command);
  }
  // At the limit a step returns false and leaves the speed at 2.
  EXPECT_FALSE(speed.Faster());
  EXPECT_EQ(speed.Value(), 2);
  EXPECT_TRUE(speed.Reset());
  // Reset reports whether it changed anything, so a second one in a row returns false.
  EXPECT_FALSE(speed.Reset());
  EXPECT_EQ(speed.Value(), 1);
  EXPECT_TRUE(speed.Slower());
  EXPECT_EQ(speed.StripText(), L"0.75x");
  EXPECT_TRUE(speed.Slower());
  EXPECT_EQ(speed.StripText(), L"0.5x");
  EXPECT_EQ(speed.Command(), "pausing_keep_force speed_set 0.5\n");
  EXPECT_FALSE(speed.Slower());
  EXPECT_EQ(speed.Value(), 0.5);
  EXPECT_FALSE(speed.Normal());
}

}  // namespace
}  // namespace lumivo
