// Keys, menu shortcuts, clicks and the cursor on a real form.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "FormTestSupport.h"
#include "Screen.h"

namespace toolkit_test {
namespace {

// Feeds keyboard, mouse and cursor messages to the form that FormTest shows and checks where each
// ends up: a menu item's click, OnKeyDown, OnClosed or OnClick. The key and click tests post their
// messages, pump the queue, and only then read what the handlers recorded, since a posted message
// does nothing until it is dispatched. KeyData packs the lParam of a key message: repeat count 1
// in the low bits, the scan code from bit 16, and bit 29 when Alt is down. The cursor test sends
// its message directly, so it needs no pump.
LPARAM KeyData(UINT vk, bool alt_context) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  return 1 | scan | (alt_context ? (1 << 29) : 0);
}

struct KeyCase {
  const char* name;
  bool menu_attached;
  // Virtual keys marked as down while the posted key is handled.
  std::vector<int> held;
  UINT vk;
  const wchar_t* clicked;  // caption of the item run, or null: the key reaches OnKeyDown
};

using KeyPress = FormCaseTest<KeyCase>;

TEST_P(KeyPress, RunsTheMenuShortcutOnlyWhileTheMenuIsAttached) {
  const KeyCase& c = GetParam();
  // SetUp has already attached the menu, so a detached row takes it off a live window.
  if (!c.menu_attached) form.SetMenu(nullptr);
  {
    // A key message does not carry its modifiers, so they must stay held until the pump has
    // dispatched it. Restored right after the post, Ctrl+O would be handled as a plain O.
    HeldKeys held(c.held);
    PostMessageW(Hwnd(), WM_KEYDOWN, c.vk, KeyData(c.vk, false));
    winetest::PumpMessages(30);
  }
  if (c.clicked) {
    EXPECT_EQ(menu.clicks, std::vector<std::wstring>{c.clicked});
    // A key that runs a shortcut must not reach OnKeyDown as well.
    EXPECT_TRUE(keys.empty());
  } else {
    EXPECT_TRUE(menu.clicks.empty());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, c.vk);
    // The expected modifiers come from the row itself: {VK_SHIFT} gives shift true and ctrl false.
    // Alt is expected false because no row holds VK_MENU.
    bool shift = false, ctrl = false;
    for (int key : c.held) {
      shift |= key == VK_SHIFT;
      ctrl |= key == VK_CONTROL;
    }
    EXPECT_EQ(keys[0].shift.shift, shift);
    EXPECT_EQ(keys[0].shift.ctrl, ctrl);
    EXPECT_FALSE(keys[0].shift.alt);
  }
}

// Modifiers must match exactly: Shift+P misses the item whose shortcut is a plain P and goes to
// the key handler. CtrlO and CtrlODetached differ only in the menu, which shows that the shortcut
// goes with it.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPress,
    testing::Values(KeyCase{"CtrlO", true, {VK_CONTROL}, 'O', L"Open..."},
                    KeyCase{"P", true, {}, 'P', L"Play"},
                    KeyCase{"Right", true, {}, VK_RIGHT, L"Forward"},
                    KeyCase{"ShiftPMatchesNothing", true, {VK_SHIFT}, 'P', nullptr},
                    KeyCase{"Escape", true, {}, VK_ESCAPE, nullptr},
                    KeyCase{"CtrlODetached", false, {VK_CONTROL}, 'O', nullptr},
                    KeyCase{"FDetached", false, {}, 'F', nullptr}),
    RowName());

TEST_F(FormTest, AltF4ReachesTheKeyHandlerAndThenClosesTheWindow) {
  int closed = 0;
  // With this handler set, closing leaves the window standing, which the last check relies on.
  form.OnClosed = [&] { ++closed; };
  {
    HeldKeys held({VK_MENU});
    // The default window procedure turns Alt+F4 into a close command, so the form has to pass the
    // message on after calling OnKeyDown. The Alt bit in the lParam belongs to that.
    PostMessageW(Hwnd(), WM_SYSKEYDOWN, VK_F4, KeyData(VK_F4, true));
    winetest::PumpMessages(50);
  }
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].code, VK_F4);
  EXPECT_TRUE(keys[0].shift.alt);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(IsWindow(Hwnd()));
}

enum Mouse { Down, Up, DoubleClick, UpOutside };

struct ClickCase {
  const char* name;
  std::vector<Mouse> sequence;
  int clicks;
};

using Clicks = FormCaseTest<ClickCase>;

TEST_P(Clicks, CountPressAndReleaseInsideTheClientArea) {
  int clicks = 0;
  form.OnClick = [&](tk::Object* sender) {
    EXPECT_EQ(sender, &form);
    ++clicks;
  };
  const LPARAM inside = MAKELPARAM(100, 80);
  // With the fixture's client width of 640 this is x = 680, beyond the right edge.
  const LPARAM outside = MAKELPARAM(form.ClientWidth() + 40, 80);
  for (Mouse m : GetParam().sequence) {
    switch (m) {
      case Down: PostMessageW(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, inside); break;
      case Up: PostMessageW(Hwnd(), WM_LBUTTONUP, 0, inside); break;
      case DoubleClick: PostMessageW(Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, inside); break;
      case UpOutside: PostMessageW(Hwnd(), WM_LBUTTONUP, 0, outside); break;
    }
  }
  winetest::PumpMessages(30);
  EXPECT_EQ(clicks, GetParam().clicks);
  // Whatever the sequence, the form must not keep the mouse capture, or later mouse input would
  // still go to it.
  EXPECT_NE(GetCapture(), Hwnd());
}

// Windows replaces the second press of a double click with WM_LBUTTONDBLCLK, so DoubleIsOne has
// two releases but only one press that starts a click. In TwoSingles both presses are plain ones
// and count 2.
INSTANTIATE_TEST_SUITE_P(Sequences, Clicks,
                         testing::Values(ClickCase{"Single", {Down, Up}, 1},
                                         ClickCase{"DoubleIsOne", {Down, Up, DoubleClick, Up}, 1},
                                         ClickCase{"TwoSingles", {Down, Up, Down, Up}, 2},
                                         ClickCase{"ReleaseOnly", {Up}, 0},
                                         ClickCase{"ReleasedOutside", {Down, UpOutside}, 0}),
                         RowName());

// Windows sends WM_LBUTTONDBLCLK only to classes with this style. Without it the second press
// would come as WM_LBUTTONDOWN and count as another click.
TEST_F(FormTest, WindowClassTellsDoubleClicksApart) {
  EXPECT_NE(GetClassLongW(Hwnd(), GCL_STYLE) & CS_DBLCLKS, 0u);
}

TEST_F(FormTest, HourglassIsShownAtOnceAndOverTheClientAreaUntilSetBack) {
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const LPARAM client_hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

  tk::TheScreen().SetCursor(tk::Cursor::HourGlass);
  EXPECT_EQ(GetCursor(), wait);
  // Putting the arrow back by hand makes the next check prove that WM_SETCURSOR restores the
  // hourglass, not that it was merely left over. The second half does the same with the cursors
  // swapped.
  SetCursor(arrow);
  SendMessageW(Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd()), client_hit);
  EXPECT_EQ(GetCursor(), wait);

  tk::TheScreen().SetCursor(tk::Cursor::Default);
  EXPECT_EQ(GetCursor(), arrow);
  SetCursor(wait);
  SendMessageW(Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd()), client_hit);
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
}  // namespace toolkit_test
