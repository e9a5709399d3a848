// The screen stays on exactly while a player runs: the thread's execution
// state, and whether a screen-saver or monitor-off request gets past the
// window to the system.
#include <windows.h>

#include "DialogCatcher.h"
#include "ShellFixture.h"

namespace lumivo::shelltest {
namespace {

using winetest::Answer;
using winetest::DialogCatcher;

// True while this thread asks that neither system nor display sleep. A call
// without ES_CONTINUOUS only resets the idle timers once and leaves the
// lasting state as it was.
bool HeldAwake() {
  const EXECUTION_STATE state = SetThreadExecutionState(ES_SYSTEM_REQUIRED);
  const EXECUTION_STATE held = ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
  return (state & held) == held;
}

// The default window procedure announces each system command to the CBT
// hook before carrying it out: a command seen there was not refused by the
// window. The hook then cancels it, so no screen saver ever starts.
class SysCommandSpy {
 public:
  SysCommandSpy() { hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId()); }
  ~SysCommandSpy() { UnhookWindowsHookEx(hook_); }
  SysCommandSpy(const SysCommandSpy&) = delete;
  SysCommandSpy& operator=(const SysCommandSpy&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  bool ReachesTheSystem(HWND hwnd, WPARAM command, LPARAM lparam) {
    seen_ = false;
    SendMessageW(hwnd, WM_SYSCOMMAND, command, lparam);
    return seen_;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_SYSCOMMAND) {
      seen_ = true;
      return 1;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  static inline bool seen_ = false;
  HHOOK hook_ = nullptr;
};

class AwakeTest : public ShellTest {
 protected:
  // Whether each request to darken the screen reaches the system.
  void ExpectScreenSleep(bool reaches) {
    ASSERT_TRUE(spy_.Hooked());
    EXPECT_EQ(spy_.ReachesTheSystem(Hwnd(), SC_SCREENSAVE, 0), reaches);
    EXPECT_EQ(spy_.ReachesTheSystem(Hwnd(), SC_MONITORPOWER, 2), reaches);  // off
    EXPECT_EQ(spy_.ReachesTheSystem(Hwnd(), SC_MONITORPOWER, 1), reaches);  // low power
  }
  SysCommandSpy spy_;
};

TEST_F(AwakeTest, HeldExactlyWhileAPlayerRuns) {
  EXPECT_FALSE(HeldAwake());
  ExpectScreenSleep(true);

  ASSERT_NO_FATAL_FAILURE(Play(Clip(L"clip.flv")));
  EXPECT_TRUE(HeldAwake());
  ExpectScreenSleep(false);
  // Switching the monitor on, and other commands, still go through.
  EXPECT_TRUE(spy_.ReachesTheSystem(Hwnd(), SC_MONITORPOWER, -1));
  EXPECT_TRUE(spy_.ReachesTheSystem(Hwnd(), SC_MINIMIZE, 0));
  // Pausing is still playing: the player runs.
  Form().PauseMenuItem.Click();
  EXPECT_TRUE(HeldAwake());
  ExpectScreenSleep(false);

  Form().StopMenuItem.Click();
  EXPECT_FALSE(HeldAwake());
  ExpectScreenSleep(true);
}

// Each way a playback ends that Lumivo knows of, other than Stop.
class AwakeEnding;
struct Ending {
  const char* name;
  std::vector<std::string> player;  // the clip's play directives
  void (*end)(AwakeEnding&);
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class AwakeEnding : public AwakeTest, public ::testing::WithParamInterface<Ending> {
 public:
  void MediaStop() { SendMessageW(Hwnd(), WM_APPCOMMAND, 0, MAKELPARAM(0, APPCOMMAND_MEDIA_STOP)); }
  void OpenFileWithoutSize() {
    const std::wstring broken = temp_.File(L"broken.flv");
    WriteScript(broken, {"write ID_LENGTH=1\\n"});
    DialogCatcher catcher;
    catcher.Expect(Answer::Ok);
    TPlayFormTestAccess::Open(Form(), broken);
    EXPECT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_FALSE(PlayerProcess);
  }
  void CloseWindow() {
    Form().Close();
    EXPECT_FALSE(IsWindow(Hwnd()));
    EXPECT_FALSE(PlayerProcess);
  }
};

TEST_P(AwakeEnding, LetsGoWhenThePlaybackEnds) {
  const Ending& ending = GetParam();
  const HWND hwnd = Hwnd();
  TPlayFormTestAccess::Open(Form(), Clip(L"clip.flv", ending.player));
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(HeldAwake());
  ending.end(*this);
  // A player that ends by itself is noticed within a second or so.
  EXPECT_TRUE(PumpUntil([] { return !HeldAwake(); }, 10000));
  if (IsWindow(hwnd)) ExpectScreenSleep(true);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AwakeEnding,
    ::testing::Values(Ending{"MediaStopKey", {}, [](AwakeEnding& t) { t.MediaStop(); }},
                      Ending{"OpenAFileWithoutASize", {}, [](AwakeEnding& t) { t.OpenFileWithoutSize(); }},
                      // The end of the clip: nobody presses Stop.
                      Ending{"PlayerEndsByItself", {"play length 1500"},
                             [](AwakeEnding&) { ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, 30000)); }},
                      Ending{"WindowCloses", {}, [](AwakeEnding& t) { t.CloseWindow(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return info.param.name; });

}  // namespace
}  // namespace lumivo::shelltest
