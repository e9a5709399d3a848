// The keyboard's Play/Pause and Stop keys, as WM_APPCOMMAND and as the key
// messages themselves, in a window and in full screen.
#include <windows.h>

#include "DialogCatcher.h"
#include "ShellFixture.h"

namespace lumivo::shelltest {
namespace {

using winetest::DialogCatcher;

// How a media key reaches the window.
enum class Via { AppCommand, Key };

// One row of the test matrix. The name becomes the suffix of the generated test's name, so it must
// be unique and made of letters, digits or underscores only.
struct Way {
  const char* name;
  Via via;
  bool fullScreen;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's raw bytes.
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// The command goes in the high word of lParam together with the device bits; the low word, 0, says
// that no modifier key is down. The result is the window's own answer: TRUE when it took the
// command.
LRESULT SendAppCommand(HWND hwnd, int command) {
  return SendMessageW(hwnd, WM_APPCOMMAND, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0, command | FAPPCOMMAND_KEY));
}

// The 1 is a repeat count of one. On release, bits 30 and 31 are set as well: the key was down
// before and is now going up.
void PressKey(HWND hwnd, WPARAM vk) {
  SendMessageW(hwnd, WM_KEYDOWN, vk, 1);
  SendMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

class MediaKeysTest : public ShellTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Needs no undoing here: ShellTest::TearDown leaves full screen if the item is still checked.
    if (GetParam().fullScreen) Form().FullscreenMenuItem.Click();
  }
  void Press(int command, WPARAM vk) {
    // Only the app command has an answer to check; a key press is judged by its effects in each
    // test.
    if (GetParam().via == Via::AppCommand) {
      EXPECT_EQ(SendAppCommand(Hwnd(), command), TRUE);
    } else {
      PressKey(Hwnd(), vk);
    }
  }
  void PlayPause() { Press(APPCOMMAND_MEDIA_PLAY_PAUSE, VK_MEDIA_PLAY_PAUSE); }
  void StopKey() { Press(APPCOMMAND_MEDIA_STOP, VK_MEDIA_STOP); }
  // Counts over the whole log, so a second press is awaited as 2, not as another 1.
  size_t PauseKeysSent() {
    size_t count = 0;
    for (const std::string& line : KeyLines(log_)) count += line == "slave pause";
    return count;
  }
};

TEST_P(MediaKeysTest, PlayPauseActsLikeP) {
  ASSERT_NO_FATAL_FAILURE(Play(Clip(L"clip.flv")));
  PlayPause();
  EXPECT_TRUE(PumpUntil([&] { return PauseKeysSent() == 1; }, 10000));
  // The caption follows the player's answer.
  EXPECT_TRUE(PumpUntil([&] { return Form().PauseMenuItem.Caption() == L"Play"; }, 10000));
  PlayPause();
  EXPECT_TRUE(PumpUntil([&] { return PauseKeysSent() == 2; }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return Form().PauseMenuItem.Caption() == L"Pause"; }, 10000));
  EXPECT_EQ(Form().FullscreenMenuItem.Checked(), GetParam().fullScreen);
}

TEST_P(MediaKeysTest, PlayPauseWhileIdleOpensTheOpenDialog) {
  DialogCatcher catcher;
  // Lined up before the press, because the message is sent, not posted: PlayPause returns only
  // once the dialog has been dealt with.
  catcher.ExpectOpenDialogCancel();
  PlayPause();
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].kind, winetest::BoxKind::OpenDialog);
  EXPECT_TRUE(catcher.Problems().empty());
  EXPECT_FALSE(PlayerProcess);
}

TEST_P(MediaKeysTest, StopActsLikeS) {
  ASSERT_NO_FATAL_FAILURE(Play(Clip(L"clip.flv")));
  // A handle of the test's own, taken while the player runs: PlayerProcess is empty after the
  // stop, yet the exit must still be waited for.
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, PlayerProcessInfo.dwProcessId);
  ASSERT_NE(player, nullptr);
  StopKey();
  EXPECT_FALSE(PlayerProcess);
  EXPECT_EQ(WaitForSingleObject(player, 10000), WAIT_OBJECT_0);
  CloseHandle(player);
  EXPECT_EQ(faults::CaptionOf(Hwnd()), faults::IdleCaption());
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_EQ(Form().FullscreenMenuItem.Checked(), GetParam().fullScreen);
}

INSTANTIATE_TEST_SUITE_P(Ways, MediaKeysTest,
                         ::testing::Values(Way{"AppCommand", Via::AppCommand, false},
                                           Way{"Key", Via::Key, false},
                                           Way{"AppCommandInFullScreen", Via::AppCommand, true},
                                           Way{"KeyInFullScreen", Via::Key, true}),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

// Volume, tracks and the rest stay the system's: nothing of ours runs.
TEST_F(ShellTest, OtherAppCommandsAreLeftToTheSystem) {
  ASSERT_NO_FATAL_FAILURE(Play(Clip(L"clip.flv")));
  DialogCatcher catcher;
  for (int command : {APPCOMMAND_VOLUME_UP, APPCOMMAND_VOLUME_MUTE, APPCOMMAND_MEDIA_NEXTTRACK,
                      APPCOMMAND_MEDIA_PLAY, APPCOMMAND_BROWSER_BACKWARD}) {
    // FALSE is the answer for a command not taken. APPCOMMAND_MEDIA_PLAY is among them: only the
    // combined play/pause command is Lumivo's.
    EXPECT_EQ(SendAppCommand(Hwnd(), command), FALSE) << command;
  }
  for (WPARAM vk : {VK_VOLUME_UP, VK_MEDIA_NEXT_TRACK, VK_BROWSER_BACK}) PressKey(Hwnd(), vk);
  EXPECT_TRUE(catcher.Boxes().empty());
  EXPECT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Pause");
  EXPECT_TRUE(KeyLines(log_).empty());
}

}  // namespace
}  // namespace lumivo::shelltest
