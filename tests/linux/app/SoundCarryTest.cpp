// The volume and mute the user set carry over to the next file, to a file
// without sound and past it, and to a replay, as the real player reads them
// back (get_property volume, get_property mute).
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FileNameBytes.h"
#include "GtkFixture.h"

namespace lumivo {
namespace {

using gtktest::PumpUntil;

const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }

class SoundCarryTest : public PlayFormTest {
 protected:
  // Opens the file and waits for the new player's own answers on its sound.
  void PlayAndHear(const std::wstring& file) {
    TPlayFormTestAccess::Open(Form(), file);
    ASSERT_TRUE(PlayerProcess);
    ASSERT_TRUE(PumpUntil([] {
      return (Report().volumeKnown && Report().muteKnown) || Report().audio == AudioState::kAbsent;
    })) << "the player never said its volume";
  }
  // The key typed; true once the player's answers show the wanted state.
  bool Type(const char* key, long volume, bool muted) {
    if (!gtktest::TypeKey(key)) return false;
    return Heard(volume, muted);
  }
  static bool Heard(long volume, bool muted) {
    return PumpUntil([&] {
      return Report().muteKnown && Report().muted == muted && Report().volumeKnown &&
             std::lround(Report().volume) == volume;
    });
  }
  void ExpectPlayerSays(long volume, bool muted, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(PumpUntil([] { return Report().audio != AudioState::kUnknown; }));
    ASSERT_EQ(Report().audio, AudioState::kPresent) << "the player has no audio output";
    EXPECT_TRUE(Heard(volume, muted)) << "the player says volume " << Report().volume
                                      << (Report().muted ? ", muted" : "") << "; wanted " << volume
                                      << (muted ? ", muted" : "");
    EXPECT_TRUE(PumpUntil([&] { return Form().MuteButton.Checked() == muted; }));
    // Muted, the slider keeps the volume that unmuting brings back.
    EXPECT_EQ(Form().VolumeBar.Position(), 80);
  }
};

TEST_F(SoundCarryTest, VolumeAndMuteSurviveTheNextFileAFileWithoutSoundAndAReplay) {
  const std::string dir = [] {
    char pattern[] = "/tmp/lumivo-sound-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  // Another file with sound: the tone clip under another name.
  const std::string other = dir + "/other tone.flv";
  {
    std::ifstream in(std::string(LUMIVO_MEDIA_DIR) + "/flv1_clock_tone_80x60.flv", std::ios::binary);
    std::ofstream(other, std::ios::binary) << in.rdbuf();
  }

  PlayAndHear(gtktest::Media("flv1_clock_tone_80x60.flv"));
  ASSERT_EQ(Report().audio, AudioState::kPresent) << "the player has no audio output";
  ASSERT_FALSE(Report().muted);
  // To 80 with Down to the bottom, then Up in steps of 5, each step read
  // back from the player (its first volume need not be on a step).
  for (int step = 0; step < 25 && std::lround(Report().volume) != 0; ++step) {
    ASSERT_TRUE(Type("Down", std::max(0L, std::lround(Report().volume) - 5), false))
        << "the player says " << Report().volume;
  }
  for (long want = 5; want <= 80; want += 5) ASSERT_TRUE(Type("Up", want, false)) << "the player says " << Report().volume;
  ASSERT_EQ(std::lround(Report().volume), 80);
  ASSERT_TRUE(Type("m", 0, true)) << "not muted";

  PlayAndHear(FileNameFromBytes(other));
  ExpectPlayerSays(0, true, "the next file, muted");
  ASSERT_TRUE(Type("m", 80, false)) << "unmuting did not bring 80 back: " << Report().volume;
  ASSERT_TRUE(Type("m", 0, true)) << "not muted";

  // Without sound the player has nothing to say, and nothing is forgotten.
  PlayAndHear(gtktest::Media("flv1_clock_80x60.flv"));
  EXPECT_EQ(Report().audio, AudioState::kAbsent);
  PlayAndHear(FileNameFromBytes(other));
  ExpectPlayerSays(0, true, "after a file without sound");
  ASSERT_TRUE(Type("m", 80, false)) << "unmuting did not bring 80 back: " << Report().volume;

  // Played to its end, then P plays it again: at 80, unmuted.
  PlayerSlaveChannel.Seek(54.0);
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; })) << "the clip did not end";
  ASSERT_TRUE(gtktest::TypeKey("p"));
  ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(PlayerProcess); })) << "no replay";
  ExpectPlayerSays(80, false, "the replay");
  EXPECT_EQ(Form().CurrentFile(), FileNameFromBytes(other));

  // And muted, the replay starts muted.
  ASSERT_TRUE(Type("m", 0, true)) << "not muted";
  PlayerSlaveChannel.Seek(54.0);
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; })) << "the clip did not end";
  ASSERT_TRUE(gtktest::TypeKey("p"));
  ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(PlayerProcess); })) << "no replay";
  ExpectPlayerSays(0, true, "the muted replay");
  ASSERT_TRUE(Type("m", 80, false)) << "unmuting did not bring 80 back: " << Report().volume;
}

}  // namespace
}  // namespace lumivo
