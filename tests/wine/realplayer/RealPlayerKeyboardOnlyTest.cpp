// Lumivo used by the keyboard alone against the real player, every key
// typed as a user types it (the system's input queue): the open dialog,
// Play/Pause, the seek bar and the volume reached by Tab, Mute, full
// screen and back, each judged by what the player then answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FaultSupport.h"
#include "KeyForward.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealInput.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::Fixture;
using realplayer::kPatienceMs;
using winetest::PumpUntil;
using winetest::RealInput;

constexpr wchar_t kToneClock[] = L"flv1_clock_tone_80x60.flv";  // 55 s with sound

const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }

// Types a name into the open dialog once it has the keyboard, and presses
// Enter: run by a thread timer, which the dialog's own message loop runs.
// A dialog still open long after is cancelled, so a lost key fails the
// test instead of hanging it.
struct DialogTypist {
  static DialogTypist* current;
  RealInput* input = nullptr;
  std::wstring name;
  ULONGLONG seenAt = 0, typedAt = 0;
  bool typed = false, cancelled = false;

  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770") *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogTypist& self = *current;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    const ULONGLONG now = GetTickCount64();
    if (self.seenAt == 0) self.seenAt = now;
    if (!self.typed && IsChild(dialog, GetFocus()) && now - self.seenAt >= 150) {
      self.input->Type(self.name);
      self.input->Key(VK_RETURN);
      self.typed = true;
      self.typedAt = now;
    }
    if (now - self.seenAt > 40000) {
      self.cancelled = true;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
};
DialogTypist* DialogTypist::current = nullptr;

class RealPlayerKeyboardOnlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Dir().empty()) << "no real player beside the tests (bin\\realplayer\\mplayer.exe)";
    ASSERT_NE(live_.Hwnd(), nullptr);
    AppDir = folder_.Dir();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd() && Form().VolumeBar.Handle(); }, kPatienceMs))
        << "the window never had the keyboard";
  }
  void TearDown() override {
    if (IsWindow(live_.Hwnd())) TPlayFormTestAccess::Stop(Form());
    EXPECT_TRUE(PumpUntil([] { return realplayer::PlayersOf(GetCurrentProcessId()).empty(); }, kPatienceMs))
        << "a player outlived its test";
  }
  TPlayForm& Form() { return live_.Form(); }
  HWND Hwnd() const { return live_.Hwnd(); }

  void Press(WORD vk, bool shift = false) {
    input_.Key(vk, false, shift);
    ASSERT_TRUE(input_.Arrived()) << "key " << vk << " did not come back";
  }
  // Every key handed over, then a round of questions asked after them
  // answered: the player answers in order, so what it says then is what
  // the keys made of it.
  bool Settled() {
    if (!PumpUntil([] { return WaitingKeyCount() == 0; }, kPatienceMs)) return false;
    return realplayer::AnsweredAfterNow() && Report().pauseKnown && Report().positionKnown;
  }
  bool Has(const tk::Control& control) { return GetFocus() == control.Handle(); }

  realplayer::PlayerFolder folder_;
  faults::LiveForm live_;
  RealInput input_;
};

TEST_F(RealPlayerKeyboardOnlyTest, OpenPlayPauseSeekVolumeMuteAndFullScreenByKeysAlone) {
  // P with nothing open: the open dialog, the name typed into it, Enter.
  DialogTypist typist;
  typist.input = &input_;
  typist.name = Fixture(kToneClock);
  DialogTypist::current = &typist;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &DialogTypist::Tick);
  ASSERT_NE(timer, 0u);
  input_.Key('P');
  const bool opened = PumpUntil([&] { return typist.typed && PlayerProcess; }, 60000);
  KillTimer(nullptr, timer);
  ASSERT_FALSE(typist.cancelled) << "the dialog took no name";
  ASSERT_TRUE(opened) << (typist.typed ? "typed, but nothing opened" : "the dialog never had the keyboard");
  ASSERT_TRUE(input_.Arrived());
  ASSERT_TRUE(PumpUntil([] { return Report().pauseKnown && !Report().paused && Report().volumeKnown; }, kPatienceMs))
      << "the player never said it plays";
  ASSERT_EQ(GetFocus(), Hwnd()) << "the window did not get the keyboard back";

  // P pauses and plays on.
  Press('P');
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Report().paused) << "P did not pause";
  Press('P');
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Report().paused) << "P did not play on";

  // Tab: Play/Pause, which Space pauses and Return plays on.
  Press(VK_TAB);
  ASSERT_TRUE(Has(Form().PlayButton)) << "Tab did not reach Play/Pause";
  Press(VK_SPACE);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Report().paused) << "Space on Play/Pause did not pause";
  Press(VK_RETURN);
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Report().paused) << "Return on Play/Pause did not play on";

  // Tab: the seek bar, where Up is ten seconds on (at the window, Up is
  // the volume: the two tell apart where the key went).
  ASSERT_TRUE(PlayerSlaveChannel.Seek(12.0));
  ASSERT_TRUE(Settled());
  Press(VK_TAB);
  ASSERT_TRUE(Has(Form().SeekBar)) << "Tab did not reach the seek bar";
  const double from = Report().position;
  const double volume = Report().volume;
  const ULONGLONG began = GetTickCount64();
  Press(VK_UP);
  ASSERT_TRUE(Settled());
  const double took = (GetTickCount64() - began) / 1000.0;
  EXPECT_GE(Report().position, from + 10 - 1.5) << "from " << from;
  EXPECT_LE(Report().position, from + 10 + took + 1.5) << "from " << from;
  EXPECT_NEAR(Report().volume, volume, 0.5) << "Up reached the window";
  EXPECT_TRUE(Has(Form().SeekBar)) << "the seek bar lost the keyboard";

  // Esc: the keyboard is the window's again.
  Press(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), Hwnd());
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());

  // Shift+Tab from the window: the volume, where Left is five less (at
  // the window, Left seeks back).
  Press(VK_TAB, true);
  ASSERT_TRUE(Has(Form().VolumeBar)) << "Shift+Tab did not reach the volume";
  ASSERT_TRUE(Settled());
  const double at = Report().position;
  const int before = Form().VolumeBar.Position();
  ASSERT_GE(before, 5);
  Press(VK_LEFT);
  ASSERT_TRUE(Settled());
  EXPECT_NEAR(Report().volume, before - 5, 1.0) << "Left did not turn it down";
  EXPECT_GE(Report().position, at - 1.0) << "Left reached the window and seeked back";

  // Shift+Tab: Mute, which Space presses.
  Press(VK_TAB, true);
  ASSERT_TRUE(Has(Form().MuteButton)) << "Shift+Tab did not reach Mute";
  Press(VK_SPACE);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Report().muteKnown && Report().muted) << "Space on Mute did not mute";
  EXPECT_TRUE(Form().MuteButton.Checked());
  Press(VK_ESCAPE);
  ASSERT_EQ(GetFocus(), Hwnd());
  Press('M');
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Report().muted) << "M did not unmute";

  // F: full screen, playing on; Esc: back.
  Press('F');
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(Form().GetBorderStyle(), tk::BorderStyle::None);
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Report().paused);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(Form().GetBorderStyle(), tk::BorderStyle::Sizeable);
  ASSERT_TRUE(Settled());
  const double last = Report().position;
  ASSERT_TRUE(PumpUntil([&] { return Report().position >= last + 1.0; }, kPatienceMs)) << "it stood still";
  EXPECT_TRUE(PlayerProcess) << "the player ended";
}

}  // namespace
}  // namespace lumivo
