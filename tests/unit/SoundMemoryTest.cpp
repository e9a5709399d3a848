/*
 * Replays lists of volume and mute steps, each list on a fresh SoundMemory, and checks what the
 * next player would be given. That has two parts: a volume to start with and commands to send. An
 * ended mute leaves just the volume, while a standing mute starts at 0 and leaves the real volume
 * to the commands.
 */
#include "SoundMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerAnswers.h"

namespace lumivo {
namespace {

enum class Step { kVolume, kMuteOn, kMuteOff };

struct Action {
  Step step;
  int volume;  // the volume set, or the slider's when mute changes
};

// What the next player starts with after the user's steps in this run.
TEST(SoundMemory, NextPlayerStartsWithWhatTheUserLastChose) {
  const struct {
    const char* name;
    std::vector<Action> steps;
    // -1 means no volume was chosen; 0 is a real choice, so the two must stay apart.
    int startVolume;
    std::string commands;
  } cases[] = {
      {"nothing chosen: the player's own", {}, -1, ""},
      {"a volume", {{Step::kVolume, 80}}, 80, ""},
      {"the last volume", {{Step::kVolume, 80}, {Step::kVolume, 35}}, 35, ""},
      {"volume 0 is a volume, not a mute", {{Step::kVolume, 0}}, 0, ""},
      {"clamped", {{Step::kVolume, 130}}, 100, ""},
      {"clamped below", {{Step::kVolume, -5}}, 0, ""},
      {"muted: silent from the start, then the volume kept under the mute",
       {{Step::kVolume, 80}, {Step::kMuteOn, 80}},
       0,
       VolumeCommand(80) + MuteCommand(true)},
      {"muted without a volume chosen: the slider's",
       {{Step::kMuteOn, 64}},
       0,
       VolumeCommand(64) + MuteCommand(true)},
      {"unmuted again", {{Step::kVolume, 80}, {Step::kMuteOn, 80}, {Step::kMuteOff, 80}}, 80, ""},
      {"a volume ends the mute, as in the player",
       {{Step::kVolume, 80}, {Step::kMuteOn, 80}, {Step::kVolume, 75}},
       75,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundMemory memory;
    for (const Action& a : c.steps) {
      if (a.step == Step::kVolume) {
        memory.VolumeSet(a.volume);
      } else {
        memory.MuteSet(a.step == Step::kMuteOn, a.volume);
      }
    }
    EXPECT_EQ(memory.StartVolume(), c.startVolume);
    EXPECT_EQ(memory.StartCommands(), c.commands);
    // In this table a row has commands exactly when its steps end muted, so the mute needs no
    // column of its own.
    EXPECT_EQ(memory.Muted(), !c.commands.empty());
  }
}

}  // namespace
}  // namespace lumivo
