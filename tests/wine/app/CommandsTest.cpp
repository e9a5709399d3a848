// Play/Pause, Forward, Backward, Stop, clicks and keys, checked against the
// stand-in player's log of what it received.
#include <windows.h>

#include "DialogCatcher.h"
#include "KeyForward.h"
#include "PlayFormFixture.h"
#include "StandInSupport.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using winetest::Answer;
using winetest::DialogCatcher;

// What the player runs for a key: the command its own binding of the key runs.
std::vector<std::string> Stroke(unsigned key) {
  switch (key) {
    case 112: return {"slave pause"};
    case 39: return {"slave seek 10 0"};
    case 37: return {"slave seek -10 0"};
  }
  return {};
}
void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// True once a message posted now has come through this thread's queue and
// a timer set now for two player ticks has fired: whatever was posted
// before, and a player tick due a tick from now, have been handled by then.
bool arrived, fired;
void CALLBACK NoteFired(HWND, UINT, UINT_PTR, DWORD) { fired = true; }
LRESULT CALLBACK NoteArrived(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) arrived = true;
  return DefWindowProcW(window, message, wParam, lParam);
}
bool LeftOversHandled() {
  arrived = fired = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 2 * kAskIntervalMs, NoteFired);
  if (timer == 0) return false;
  const HWND marker = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (marker == nullptr) {
    KillTimer(nullptr, timer);
    return false;
  }
  SetWindowLongPtrW(marker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteArrived));
  PostMessageW(marker, WM_APP, 0, 0);
  const bool handled = PumpUntil([] { return arrived && fired; }, 30000);
  DestroyWindow(marker);
  KillTimer(nullptr, timer);
  return handled;
}

class CommandsTest : public PlayFormTest {
 protected:
  void SetUp() override {
    PlayFormTest::SetUp();
    env_ = std::make_unique<ScopedEnv>(L"LUMIVO_STANDIN_LOG", temp_.File(L"player.log"));
  }
  void TearDown() override {
    TPlayFormTestAccess::Stop(Form());
    if (Form().FullscreenMenuItem.Checked()) Form().FullscreenMenuItem.Click();
    PlayFormTest::TearDown();
    env_.reset();
  }
  // Starts playback of a scripted file and waits for the player's window.
  void Play() {
    const std::wstring file = temp_.File(L"clip.flv");
    WriteScript(file, {"write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n"});
    TPlayFormTestAccess::Open(Form(), file);
    ASSERT_TRUE(PlayerProcess);
    // The stand-in logs its window once made; searching earlier could meet
    // a helper window of the system's instead.
    ASSERT_TRUE(PumpUntil(
        [&] {
          for (const std::string& line : ReadLines(temp_.File(L"player.log"))) {
            if (line.rfind("window ", 0) == 0) return true;
          }
          return false;
        },
        10000));
  }
  std::vector<std::string> Keys() { return KeyLines(temp_.File(L"player.log")); }
  // The player runs commands a frame later; once it has answered a round
  // of questions asked after count of them, a late double would show too.
  std::vector<std::string> KeysOnceThere(size_t count) {
    PumpUntil([&] { return Keys().size() >= count; }, 30000);
    // Asked here: a paused player is asked nothing. Answers come in order.
    const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
    PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, 30000);
    const uint32_t due = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
    PumpUntil([&] { return PlayerSlaveChannel.Report().answers >= due; }, 30000);
    return Keys();
  }
  // "paused" or "playing": the stand-in's own last word on it.
  std::string LastPauseLine() {
    std::string last;
    for (const std::string& line : ReadLines(temp_.File(L"player.log"))) {
      const std::string word = line.substr(0, line.find(' '));
      if (word == "paused" || word == "playing") last = word;
    }
    return last;
  }
  // The caption follows the player's answers, which come a frame or two later.
  bool CaptionBecomes(const wchar_t* caption) {
    return PumpUntil([&] { return Form().PauseMenuItem.Caption() == caption; }, 30000);
  }
  // A real key press as the window receives it, modifiers from the thread's key state.
  void Press(uint16_t vk, bool shift = false, bool ctrl = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(Hwnd(), WM_KEYDOWN, vk, 1);
    SendMessageW(Hwnd(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    state[VK_SHIFT] = state[VK_CONTROL] = 0;
    SetKeyboardState(state);
  }
  // On the video area, where a click in the picture lands.
  void ClickPicture(bool doubleClick = false) {
    const HWND picture = Form().VideoArea.Handle();
    const LPARAM at = MAKELPARAM(100, 100);
    SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(picture, WM_LBUTTONUP, 0, at);
    if (doubleClick) {
      SendMessageW(picture, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageW(picture, WM_LBUTTONUP, 0, at);
    }
  }

  TempDir temp_;
  std::unique_ptr<ScopedEnv> env_;
};

TEST_F(CommandsTest, PlayPauseSendsPAndTheCaptionFollowsThePlayer) {
  Play();
  ASSERT_TRUE(CaptionBecomes(L"Pause"));
  std::vector<std::string> expected;
  for (const wchar_t* caption : {L"Play", L"Pause", L"Play"}) {
    Form().PauseMenuItem.Click();
    Append(expected, Stroke(112));
    EXPECT_TRUE(CaptionBecomes(caption)) << Narrow(caption);
    EXPECT_EQ(LastPauseLine(), caption == std::wstring(L"Play") ? "paused" : "playing") << "what the player said";
  }
  Form().ForwardMenuItem.Click();
  Append(expected, Stroke(39));
  Form().BackwardMenuItem.Click();
  Append(expected, Stroke(37));
  EXPECT_EQ(KeysOnceThere(expected.size()), expected);
}

TEST_F(CommandsTest, ANonzeroTagIsSentInsteadOfTheShortcut) {
  Play();
  Form().ForwardMenuItem.SetTag(0x10025);  // low 16 bits go out: 37, Left
  Form().BackwardMenuItem.SetTag(39);
  Form().ForwardMenuItem.Click();
  Form().BackwardMenuItem.Click();
  std::vector<std::string> expected = Stroke(37);
  Append(expected, Stroke(39));
  EXPECT_EQ(KeysOnceThere(2), expected);
}

TEST_F(CommandsTest, IdleCommandsDoNothingButPlayOpens) {
  DialogCatcher catcher;
  catcher.ExpectOpenDialogCancel();
  Form().PauseMenuItem.Click();
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].kind, winetest::BoxKind::OpenDialog);

  DialogCatcher quiet;
  Form().ForwardMenuItem.Click();
  Form().BackwardMenuItem.Click();
  ClickPicture();
  // Anything they left to happen later has happened once this comes through.
  ASSERT_TRUE(LeftOversHandled());
  EXPECT_TRUE(quiet.Boxes().empty());
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_FALSE(PlayerProcess);
}

TEST_F(CommandsTest, PKeyWhileIdleOpensTheDialog) {
  DialogCatcher catcher;
  catcher.ExpectOpenDialogCancel();
  Press('P');
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].kind, winetest::BoxKind::OpenDialog);
}

TEST_F(CommandsTest, ClicksToggleOnlyWhilePlaying) {
  Play();
  ClickPicture();
  EXPECT_TRUE(CaptionBecomes(L"Play"));
  ClickPicture(true);  // the second press of a double click is no click
  EXPECT_TRUE(CaptionBecomes(L"Pause"));
  EXPECT_EQ(KeysOnceThere(2).size(), 2u);
}

TEST_F(CommandsTest, ShortcutsWorkInFullScreenThroughTheWalk) {
  Play();
  Form().FullscreenMenuItem.Click();
  ASSERT_EQ(GetMenu(Hwnd()), nullptr);
  std::vector<std::string> expected;
  Press('P');
  Append(expected, Stroke(112));
  Press(VK_RIGHT);
  Append(expected, Stroke(39));
  Press(VK_LEFT);
  Append(expected, Stroke(37));
  Press('P', /*shift=*/true);  // 0x2050 matches nothing
  EXPECT_EQ(KeysOnceThere(expected.size()), expected);
  // A seek ends a pause in the player, and the caption says so.
  EXPECT_TRUE(CaptionBecomes(L"Pause"));

  Press('S');
  EXPECT_FALSE(PlayerProcess);
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());

  DialogCatcher catcher;
  catcher.ExpectOpenDialogCancel();
  Press('O', false, /*ctrl=*/true);
  EXPECT_EQ(catcher.Boxes().size(), 1u);

  Press('F');
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());
  EXPECT_NE(GetMenu(Hwnd()), nullptr);
}

TEST_F(CommandsTest, EscapeLeavesFullScreenOnly) {
  for (bool shift : {false, true}) {
    Form().FullscreenMenuItem.Click();
    ASSERT_TRUE(Form().FullscreenMenuItem.Checked());
    Press(VK_ESCAPE, shift);
    EXPECT_FALSE(Form().FullscreenMenuItem.Checked()) << "shift " << shift;
    EXPECT_NE(GetMenu(Hwnd()), nullptr);
  }
  const winetest::Bounds before = winetest::OuterBounds(Hwnd());
  Press(VK_ESCAPE);
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(winetest::OuterBounds(Hwnd()), before);
}

TEST_F(CommandsTest, AttachedMenuRunsShortcutsOnce) {
  Play();
  Press('P');
  EXPECT_TRUE(CaptionBecomes(L"Play"));
  Press(VK_RIGHT);
  EXPECT_EQ(KeysOnceThere(2).size(), 2u);
  // A seek ends a pause in the player, and the caption says so.
  EXPECT_TRUE(CaptionBecomes(L"Pause"));
  Press('F');
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());
  Press('F');
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());
}

TEST_F(CommandsTest, KeysAfterStopAndRelaunchReachTheNewPlayer) {
  Play();
  Form().PauseMenuItem.Click();
  EXPECT_EQ(KeysOnceThere(1), Stroke(112));
  Form().StopMenuItem.Click();
  EXPECT_EQ(WaitingKeyCount(), 0u);
  DeleteFileW(temp_.File(L"player.log").c_str());
  Play();
  Form().ForwardMenuItem.Click();
  EXPECT_EQ(KeysOnceThere(1), Stroke(39));
}

}  // namespace
}  // namespace lumivo
