// Keys typed as a user types them (the system's input queue) against the
// real player, judged by the player's own answers: fast presses, presses
// while a file opens and the Play/Pause media key each reach it once.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogCatcher.h"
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
using winetest::PumpMessages;
using winetest::PumpUntil;
using winetest::RealInput;

constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";  // 55 s
// Between two presses at twenty a second.
constexpr uint32_t kPressGapMs = 50;

const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }

// Which window has the keyboard: its class and whose it is.
std::string FocusText() {
  HWND focus = GetFocus();
  wchar_t name[64] = {};
  GetClassNameW(focus, name, 64);
  DWORD owner = 0;
  GetWindowThreadProcessId(focus, &owner);
  std::string text(name, name + wcslen(name));
  return text + (owner == GetCurrentProcessId() ? " (ours)" : " (another process)");
}

class RealPlayerKeysTest : public realplayer::RealPlayerFixture {
 protected:
  // Every key handed over, then a round of questions asked after them
  // answered: the player answers in order, so what it says then is what the
  // keys made of it. Rounds asked before the last key may still be in flight.
  bool Settled() {
    if (!PumpUntil([] { return WaitingKeyCount() == 0; }, kPatienceMs)) return false;
    return realplayer::AnsweredAfterNow() && Report().pauseKnown && Report().positionKnown;
  }
  // Playing, as the player says, the moment it answers.
  bool Playing() {
    return PumpUntil([] { return Report().pauseKnown && !Report().paused && Report().positionKnown; }, kPatienceMs);
  }
  // Still where the last answers put it two rounds later: paused, standing still.
  void ExpectStandsStill(const char* why) {
    const double at = Report().position;
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Report().paused) << why;
    EXPECT_NEAR(Report().position, at, 0.3) << why;
  }
  void Press(RealInput& input, WORD vk) {
    input.Key(vk);
    PumpMessages(kPressGapMs);  // the pace of the presses, not a wait for an event
  }
};

// An even number of presses leaves it playing, an odd one paused; five
// times each: MPlayer's window queue held six key events.
TEST_F(RealPlayerKeysTest, TenAndElevenPAtTwentyASecondEndPlayingAndPaused) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(Playing()) << "the player never said it plays";
  RealInput input;
  for (const int presses : {10, 11}) {
    for (int attempt = 1; attempt <= 5; ++attempt) {
      SCOPED_TRACE(std::to_string(presses) + " presses, attempt " + std::to_string(attempt));
      // Back near the start, playing: the clip must not end meanwhile.
      ASSERT_TRUE(PlayerSlaveChannel.Seek(1.0));
      ASSERT_TRUE(Settled());
      if (Report().paused) {
        Form().PauseMenuItem.Click();
        ASSERT_TRUE(Settled());
      }
      ASSERT_FALSE(Report().paused);
      EXPECT_EQ(GetFocus(), Hwnd()) << FocusText();
      for (int i = 0; i < presses; ++i) Press(input, 'P');
      ASSERT_TRUE(input.Arrived());
      ASSERT_TRUE(Settled());
      EXPECT_EQ(Report().paused, presses % 2 == 1) << "a P was lost or doubled";
      const wchar_t* caption = presses % 2 == 1 ? L"Play" : L"Pause";
      EXPECT_TRUE(PumpUntil([&] { return Form().PauseMenuItem.Caption() == caption; }, kPatienceMs))
          << "the menu says the other";
    }
  }
}

// Thirty presses at twenty a second, P, the arrows and the volume keys
// mixed, repeats side by side: the player ends where their sum puts it.
TEST_F(RealPlayerKeysTest, ThirtyMixedPressesEndWhereTheirSumPredicts) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(Playing());
  ASSERT_TRUE(PlayerSlaveChannel.Seek(2.0));
  ASSERT_TRUE(Settled());
  const double start = Report().position;
  const WORD keys[] = {'P',      VK_RIGHT, VK_RIGHT, 'P',     'P',      VK_UP,    VK_LEFT, 'M',     'P',      VK_RIGHT,
                       VK_DOWN,  'P',      'P',      VK_RIGHT, VK_LEFT, 'M',      'P',     VK_UP,   VK_RIGHT, 'P',
                       VK_LEFT,  VK_LEFT,  'P',      VK_DOWN,  'P',     VK_RIGHT, 'P',     'P',     VK_RIGHT, 'P'};
  // What the player makes of them: P toggles, a seek ends a pause.
  bool paused = false;
  int seconds = 0;
  RealInput input;
  const ULONGLONG began = GetTickCount64();
  for (WORD key : keys) {
    Press(input, key);
    if (key == 'P') paused = !paused;
    if (key == VK_RIGHT || key == VK_LEFT) {
      paused = false;
      seconds += key == VK_RIGHT ? 10 : -10;
    }
  }
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(Settled());
  const double took = (GetTickCount64() - began) / 1000.0;
  ASSERT_TRUE(paused) << "the table is meant to end paused";
  EXPECT_TRUE(Report().paused) << "a P was lost or doubled";
  // It played at most while the presses and their answers went on; seeks
  // land on a key frame, a second apart.
  EXPECT_GE(Report().position, start + seconds - 1.5) << "from " << start << " s, " << seconds << " s of seeks";
  EXPECT_LE(Report().position, start + seconds + took + 1.5) << "from " << start << " s, " << seconds << " s of seeks";
  ExpectStandsStill("it resumed by itself");
}

// Typed by a thread timer, which the dialog's and the open's own message
// loops run: Right Right Right P the moment the open dialog has gone and
// the window has the keyboard again.
struct TypeAfterTheDialog {
  static TypeAfterTheDialog* current;
  RealInput* input = nullptr;
  HWND form = nullptr;
  bool dialogSeen = false;
  bool typed = false;
  ULONGLONG goneAt = 0, typedAt = 0;

  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wstring(name) == L"#32770") *reinterpret_cast<bool*>(found) = true;
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TypeAfterTheDialog& self = *current;
    if (self.typed) return;
    bool open = false;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&open));
    if (open) {
      self.dialogSeen = true;
      return;
    }
    if (!self.dialogSeen) return;
    if (self.goneAt == 0) self.goneAt = GetTickCount64();
    if (GetFocus() != self.form) return;
    const WORD keys[] = {VK_RIGHT, VK_RIGHT, VK_RIGHT, 'P'};
    for (WORD vk : keys) self.input->Key(vk);
    self.typed = true;
    self.typedAt = GetTickCount64();
  }
};
TypeAfterTheDialog* TypeAfterTheDialog::current = nullptr;

TEST_F(RealPlayerKeysTest, RightRightRightPAsTheOpenDialogClosesLeaveItPausedThirtySecondsIn) {
  RealInput input;
  TypeAfterTheDialog typist;
  typist.input = &input;
  typist.form = Hwnd();
  TypeAfterTheDialog::current = &typist;
  const UINT_PTR timer = SetTimer(nullptr, 0, 5, &TypeAfterTheDialog::Tick);
  ASSERT_NE(timer, 0u);
  {
    winetest::DialogCatcher dialog(60000);
    dialog.ExpectOpenDialog(Fixture(kClock));
    Form().OpenMenuItem.Click();
    EXPECT_EQ(dialog.Boxes().size(), 1u);
  }
  ASSERT_TRUE(PumpUntil([&] { return typist.typed; }, kPatienceMs)) << "the window never had the keyboard back";
  KillTimer(nullptr, timer);
  EXPECT_LT(typist.typedAt - typist.goneAt, 100u) << "typed too late to be a test of it";
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Report().paused) << "the P was lost";
  EXPECT_GE(Report().position, 28.5) << "a Right was lost";
  EXPECT_LE(Report().position, 33.0) << "a Right came twice, or the pause late";
  ExpectStandsStill("it resumed by itself");
}

// The Play/Pause media key as the keyboard gives it, not only its app command.
TEST_F(RealPlayerKeysTest, ThePlayPauseMediaKeyPausesAndResumes) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(Playing());
  RealInput input;
  EXPECT_EQ(GetFocus(), Hwnd()) << FocusText();
  input.Key(VK_MEDIA_PLAY_PAUSE);
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Report().paused) << "the key did not pause";
  ExpectStandsStill("it played on");
  input.Key(VK_MEDIA_PLAY_PAUSE);
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(Report().paused) << "the key did not resume";
  const double at = Report().position;
  ASSERT_TRUE(PumpUntil([&] { return Report().position >= at + 1.0; }, kPatienceMs)) << "it stood still";
}

}  // namespace
}  // namespace lumivo
