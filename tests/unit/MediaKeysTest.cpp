/*
 * Checks the mapping from media keys to application commands, from those commands to player
 * actions, and the recognition of system commands that would blank the screen. The first two steps
 * form a chain: the stop and play/pause constants that the key table must yield are the ones the
 * second test turns into actions.
 */
#include "MediaKeys.h"
#include "ScreenSleep.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

// In these rows the command is the key code less 0xA5, so 0xAD gives 8 and 0xB7 gives 18. The keys
// just outside, 0xA5 and 0xB8, give 0, and so does 0x1B3, whose low byte alone would be
// play/pause.
TEST(AppCommandOfKey, TheDefaultWindowProcedureTable) {
  const struct {
    uint16_t key;
    uint16_t command;
  } cases[] = {
      {0xA6, 1},   // VK_BROWSER_BACK: APPCOMMAND_BROWSER_BACKWARD
      {0xAD, 8},   // VK_VOLUME_MUTE
      {0xAF, 10},  // VK_VOLUME_UP
      {0xB0, 11},  // VK_MEDIA_NEXT_TRACK
      {0xB2, kAppCommandMediaStop},
      {0xB3, kAppCommandMediaPlayPause},
      {0xB7, 18},  // VK_LAUNCH_APP2
      {0xA5, 0},   {0xB8, 0}, {'P', 0}, {'S', 0}, {0, 0}, {0x1B3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AppCommandOfKey(c.key), c.command) << c.key;
}

TEST(MediaCommandOf, PlayPauseAndStopOnly) {
  EXPECT_EQ(MediaCommandOf(kAppCommandMediaPlayPause), MediaCommand::PlayPause);
  EXPECT_EQ(MediaCommandOf(kAppCommandMediaStop), MediaCommand::Stop);
  // Separate play and pause commands are not taken for the toggle; they map to None like the
  // volume and track commands.
  for (uint16_t other : {0, 8, 10, 11, 12, 46, 47, 48}) {  // volume, tracks, APPCOMMAND_MEDIA_PLAY/PAUSE/RECORD
    EXPECT_EQ(MediaCommandOf(other), MediaCommand::None) << other;
  }
}

// Windows uses the low four bits of a system command itself, so 0xF143 must count as 0xF140. The
// lparam matters for monitor power, where -1 turns the monitor on and is no request to sleep.
TEST(IsScreenSleepRequest, ScreenSaverAndMonitorPowerDown) {
  const struct {
    uint32_t command;
    int64_t lparam;
    bool sleep;
  } cases[] = {
      {0xF140, 0, true},  {0xF143, 0, true},                        // SC_SCREENSAVE, low bits set
      {0xF170, 2, true},  {0xF170, 1, true}, {0xF172, 2, true},    // SC_MONITORPOWER off, low power
      {0xF170, -1, false},                                          // monitor on
      {0xF060, 0, false}, {0xF020, 0, false}, {0xF100, 0, false},  // close, minimise, key menu
      {0xF150, 0, false}, {0, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsScreenSleepRequest(c.command, c.lparam), c.sleep) << std::hex << c.command;
}

}  // namespace
}  // namespace lumivo
