// The child controls read as a screen reader reads them: each says what it
// is (role), what it is called, what it holds and whether it is pressed,
// and a change of any of them is announced to readers.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <vector>

#include "AccessibleReader.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FormTestSupport.h"
#include "RealInput.h"

namespace toolkit_test {
namespace {

constexpr uint32_t kPatienceMs = 10000;
using winetest::ReadAccessible;
using winetest::WinEventLog;

class AccessibilityTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(video.Create(Hwnd(), L"Video"));
    ASSERT_TRUE(strip.Create(Hwnd(), L"Strip"));
    ASSERT_TRUE(play.Create(strip.Handle(), L"Play"));
    ASSERT_TRUE(bar.Create(strip.Handle()));
    ASSERT_TRUE(label.Create(strip.Handle()));
    ASSERT_TRUE(mute.Create(strip.Handle(), L"Mute", true));
    video.SetBounds(0, 0, 640, 300);
    strip.SetBounds(0, 300, 640, 60);
    play.SetBounds(8, 10, 80, 40);
    bar.SetBounds(100, 10, 300, 40);
    label.SetBounds(410, 10, 110, 40);
    mute.SetBounds(530, 10, 100, 40);
    bar.SetRange(0, 100);
    label.SetText(L"0:00 / 0:00");
    bar.SetAccessibleName(L"Position");
    for (tk::Control* stop : {static_cast<tk::Control*>(&play), static_cast<tk::Control*>(&bar),
                              static_cast<tk::Control*>(&mute)}) {
      stop->SetTabStop(true);
    }
    play.OnClick = [this](tk::Object*) { ++play_clicks; };
    bar.OnChange = [this](tk::Object*, bool finished) {
      finished_changes += finished ? 1 : 0;
      // Until its key comes up, a moved thumb is held: what the program
      // shows meanwhile must not put it back.
      if (!finished && !bar.Tracking()) ++loose_moves;
    };
  }
  // The keyboard is here, and the control shows it (no hidden focus cues).
  ::testing::AssertionResult HasShownFocus(const tk::Control& control) {
    if (GetFocus() != control.Handle() || !control.Focused()) {
      return ::testing::AssertionFailure() << "the focus is elsewhere";
    }
    if (form.FocusedControl() != &control) return ::testing::AssertionFailure() << "the form names another";
    if (SendMessageW(control.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) {
      return ::testing::AssertionFailure() << "its focus is not drawn";
    }
    return ::testing::AssertionSuccess();
  }
  void Press(WORD vk, bool shift = false) {
    winetest::RealInput input;
    input.Key(vk, false, shift);
    ASSERT_TRUE(input.Arrived()) << "the key did not come back";
  }
  int play_clicks = 0, finished_changes = 0, loose_moves = 0;

  tk::Panel video, strip;
  tk::Button play, mute;
  tk::TrackBar bar;
  tk::Label label;
};

TEST_F(AccessibilityTest, EachControlSaysWhatItIsAndWhatItIsCalled) {
  const struct {
    const char* what;
    tk::Control* control;
    long role;
    const wchar_t* name;
  } cases[] = {
      {"panel", &video, ROLE_SYSTEM_CLIENT, L"Video"},
      {"push button", &play, ROLE_SYSTEM_PUSHBUTTON, L"Play"},
      {"toggle", &mute, ROLE_SYSTEM_PUSHBUTTON, L"Mute"},
      {"trackbar", &bar, ROLE_SYSTEM_SLIDER, L"Position"},
      {"label", &label, ROLE_SYSTEM_STATICTEXT, L"0:00 / 0:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const winetest::AccessibleView view = ReadAccessible(c.control->Handle());
    ASSERT_TRUE(view.read) << view;
    EXPECT_EQ(view.role, c.role) << view;
    if (c.name) {
      EXPECT_TRUE(view.named) << view;
      EXPECT_EQ(view.name, c.name) << view;
    }
  }
}

TEST_F(AccessibilityTest, TheToggleSaysWhetherItIsDownAndAGreyedControlThatItIsOff) {
  EXPECT_EQ(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  mute.SetChecked(true);
  EXPECT_NE(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  mute.SetChecked(false);
  EXPECT_EQ(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  // A push button is never "pressed" for being a button.
  EXPECT_EQ(ReadAccessible(play.Handle()).state & STATE_SYSTEM_PRESSED, 0);
  for (tk::Control* control : {static_cast<tk::Control*>(&play), static_cast<tk::Control*>(&bar)}) {
    control->SetEnabled(false);
    EXPECT_NE(ReadAccessible(control->Handle()).state & STATE_SYSTEM_UNAVAILABLE, 0)
        << ReadAccessible(control->Handle());
    control->SetEnabled(true);
    EXPECT_EQ(ReadAccessible(control->Handle()).state & STATE_SYSTEM_UNAVAILABLE, 0);
  }
}

// Each change is heard once; setting what is already there is not heard
// (a later change, heard, shows the moment has passed).
TEST_F(AccessibilityTest, ChangesAreAnnouncedOnceAndOnlyWhenTheyChange) {
  WinEventLog log;
  play.SetCaption(L"Pause");
  play.SetCaption(L"Pause");
  mute.SetChecked(true);
  mute.SetChecked(true);
  label.SetText(L"0:01 / 1:00");
  label.SetText(L"0:01 / 1:00");
  EXPECT_EQ(ReadAccessible(play.Handle()).name, L"Pause");
  // A last change, heard, shows the ones before it have all been delivered.
  play.SetCaption(L"Play");
  ASSERT_TRUE(winetest::PumpUntil([&] { return log.Count(EVENT_OBJECT_NAMECHANGE, play.Handle()) >= 2; },
                                  kPatienceMs))
      << "the changes were not heard";
  EXPECT_EQ(log.Count(EVENT_OBJECT_NAMECHANGE, play.Handle()), 2);
  EXPECT_EQ(log.Count(EVENT_OBJECT_STATECHANGE, mute.Handle()), 1);
  EXPECT_EQ(log.Count(EVENT_OBJECT_NAMECHANGE, label.Handle()), 1);
  EXPECT_EQ(ReadAccessible(label.Handle()).name, L"0:01 / 1:00");
}

// The value text a reader hears, and its change; without one, the bare
// position in the unit given.
TEST_F(AccessibilityTest, ATrackbarIsReadByItsValueText) {
  WinEventLog log;
  bar.SetPosition(23);
  bar.SetValueText(L"0:23 of 1:00");
  EXPECT_EQ(ReadAccessible(bar.Handle()).value, L"0:23 of 1:00");
  ASSERT_TRUE(winetest::PumpUntil([&] { return log.Count(EVENT_OBJECT_VALUECHANGE, bar.Handle()) > 0; },
                                  kPatienceMs))
      << "the change was not heard";
  bar.SetRange(0, 600);
  bar.SetPosition(230);
  bar.SetValueUnit(10);
  bar.SetValueText(L"");
  EXPECT_EQ(ReadAccessible(bar.Handle()).value, L"23");
}

TEST_F(AccessibilityTest, TabWalksTheStopsInOrderPassingOverAGreyedOneAndShiftTabWalksBack) {
  ASSERT_TRUE(winetest::PumpUntil([this] { return GetFocus() == Hwnd(); }, kPatienceMs)) << "the form has no focus";
  Press(VK_TAB);
  EXPECT_TRUE(HasShownFocus(play));
  Press(VK_TAB);
  EXPECT_TRUE(HasShownFocus(bar));
  Press(VK_TAB);
  EXPECT_TRUE(HasShownFocus(mute));
  Press(VK_TAB);
  EXPECT_TRUE(HasShownFocus(play)) << "round again";
  Press(VK_TAB, true);
  EXPECT_TRUE(HasShownFocus(mute));
  bar.SetEnabled(false);
  Press(VK_TAB, true);
  EXPECT_TRUE(HasShownFocus(play)) << "the greyed bar is passed over";
  for (const Key& key : keys) EXPECT_NE(key.code, VK_TAB) << "Tab reached the window's key handler";
  // A greyed control the focus is on gives it back to the window, which
  // keeps its keys.
  play.SetEnabled(false);
  EXPECT_EQ(GetFocus(), Hwnd());
  EXPECT_EQ(form.FocusedControl(), nullptr);
  Press('P');
  EXPECT_EQ(menu.clicks, std::vector<std::wstring>{L"Play"});
}

// Arrows move a bar the keyboard went to, Up and Down as more and less,
// one finished change a press; other keys stay the window's; Esc takes the
// keyboard back to the window, whose arrows are its own again.
TEST_F(AccessibilityTest, AFocusedBarTakesTheArrowsAndEscGivesTheKeyboardBack) {
  bar.SetLineSize(10);
  bar.SetPosition(50);
  bar.SetFocus();
  ASSERT_TRUE(HasShownFocus(bar));
  const struct {
    WORD vk;
    int position;
  } steps[] = {{VK_RIGHT, 60}, {VK_UP, 70}, {VK_DOWN, 60}, {VK_LEFT, 50}, {VK_LEFT, 40}};
  int finished = 0;
  for (const auto& step : steps) {
    Press(step.vk);
    EXPECT_EQ(bar.Position(), step.position) << "after key " << step.vk;
    EXPECT_EQ(finished_changes, ++finished) << "after key " << step.vk;
    EXPECT_FALSE(bar.Tracking()) << "still held after key " << step.vk;
  }
  EXPECT_EQ(loose_moves, 0) << "a key moved the thumb without holding it";
  EXPECT_TRUE(menu.clicks.empty()) << "an arrow reached the window";
  Press('P');
  EXPECT_EQ(menu.clicks, std::vector<std::wstring>{L"Play"});
  EXPECT_TRUE(HasShownFocus(bar));
  Press(VK_ESCAPE);
  EXPECT_EQ(GetFocus(), Hwnd());
  EXPECT_TRUE(keys.empty()) << "Esc went on to the window as well";
  Press(VK_RIGHT);
  EXPECT_EQ(bar.Position(), 40);
  EXPECT_EQ(menu.clicks, (std::vector<std::wstring>{L"Play", L"Forward"}));
  // A key whose release comes elsewhere (the bar greyed while it is down)
  // still ends its move: the bar does not stay held.
  bar.SetFocus();
  ASSERT_TRUE(HasShownFocus(bar));
  SendMessageW(bar.Handle(), WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_TRUE(bar.Tracking());
  bar.SetEnabled(false);
  EXPECT_FALSE(bar.Tracking());
  EXPECT_EQ(finished_changes, finished + 1);
  EXPECT_EQ(GetFocus(), Hwnd());
}

// Space and Return press a button the keyboard went to, which keeps it.
TEST_F(AccessibilityTest, AFocusedButtonPressesOnSpaceAndReturnAndKeepsTheKeyboard) {
  play.SetFocus();
  ASSERT_TRUE(HasShownFocus(play));
  Press(VK_SPACE);
  EXPECT_EQ(play_clicks, 1);
  EXPECT_TRUE(HasShownFocus(play)) << "after Space";
  Press(VK_RETURN);
  EXPECT_EQ(play_clicks, 2);
  EXPECT_TRUE(HasShownFocus(play)) << "after Return";
  EXPECT_TRUE(keys.empty()) << "the window got them too";
  Press(VK_RIGHT);
  EXPECT_EQ(menu.clicks, std::vector<std::wstring>{L"Forward"}) << "an arrow at a button is the window's";
}

// The box as a reader finds it while it is up, then answered.
struct BoxReading {
  static BoxReading* current;
  winetest::AccessibleView view;
  bool read = false;

  static BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0) *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || current->read) return;
    current->view = ReadAccessible(box);
    current->read = true;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
};
BoxReading* BoxReading::current = nullptr;

// A message box is an alert, named by its caption, that tells its text.
TEST_F(AccessibilityTest, AMessageBoxIsAnAlertNamedByItsCaptionThatTellsItsText) {
  BoxReading reading;
  BoxReading::current = &reading;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &BoxReading::Tick);
  ASSERT_NE(timer, 0u);
  tk::ShowMessageBox(Hwnd(), L"Cannot find clip.flv.", L"Error", tk::MessageIcon::Error);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(reading.read) << "the box was never read";
  ASSERT_TRUE(reading.view.read) << reading.view;
  EXPECT_EQ(reading.view.role, ROLE_SYSTEM_ALERT) << reading.view;
  EXPECT_EQ(reading.view.name, L"Error") << reading.view;
  EXPECT_TRUE(reading.view.described) << reading.view;
  EXPECT_EQ(reading.view.description, L"Cannot find clip.flv.") << reading.view;
  // The window is read by its caption.
  EXPECT_EQ(ReadAccessible(Hwnd()).name, L"toolkit test");
}

// A reader may hold the object after the control has gone: it still
// answers, as the system's own object for a window that is gone.
TEST_F(AccessibilityTest, AnObjectOutlivesItsControlSafely) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* held = nullptr;
  {
    tk::TrackBar gone;
    ASSERT_TRUE(gone.Create(strip.Handle()));
    ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(gone.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                        __uuidof(IAccessible), reinterpret_cast<void**>(&held)));
    ASSERT_NE(held, nullptr);
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  held->get_accValue(self, &text);
  if (text) SysFreeString(text);
  VARIANT role;
  VariantInit(&role);
  held->get_accRole(self, &role);
  EXPECT_EQ(held->Release(), 0u);
}

}  // namespace
}  // namespace toolkit_test
