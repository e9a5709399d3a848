// The native menu bar built from menu items, kept in step with them.
#include <gtest/gtest.h>
#include <windows.h>

#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

// Compares the native menu with the tk::MenuItem objects behind it, first as built and then after
// items are changed or added. The tests get the HMENU from bar.Handle() and reach the popups with
// GetSubMenu, while TextAt and StateAt read entries by zero-based position. The order matters in
// the tests of later changes: the native bar is fetched first, so that each change has to show up
// in a menu that already exists. Command ids lead the other way, from a native entry back to its
// item.
std::wstring TextAt(HMENU menu, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
  return text;
}

// GetMenuState gives -1 for a position that does not exist, and then every flag looks set.
UINT StateAt(HMENU menu, int position) { return GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION); }

TEST(MainMenu, BuildsTheBarWithShortcutTextsAndSeparators) {
  TestMenu menu;
  HMENU bar = menu.bar.Handle();
  // Asking again must return the same menu, not build another.
  EXPECT_EQ(menu.bar.Handle(), bar);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(TextAt(bar, 0), L"File");
  EXPECT_EQ(TextAt(bar, 1), L"Play");

  struct Expected {
    int menu;
    int position;
    const wchar_t* text;  // null: a separator
  };
  // The part after the tab is the shortcut's text: 0x4000 | 'O' becomes Ctrl+O, and VK_RIGHT
  // becomes Right.
  const Expected items[] = {{0, 0, L"Open...\tCtrl+O"}, {0, 1, nullptr}, {0, 2, L"Exit"},
                            {1, 0, L"Play\tP"},         {1, 1, L"Full Screen\tF"}, {1, 2, nullptr},
                            {1, 3, L"Forward\tRight"}};
  for (const Expected& e : items) {
    SCOPED_TRACE(testing::Message() << "menu " << e.menu << " item " << e.position);
    HMENU popup = GetSubMenu(bar, e.menu);
    ASSERT_NE(popup, nullptr);
    if (e.text) {
      EXPECT_EQ(TextAt(popup, e.position), e.text);
      EXPECT_EQ(StateAt(popup, e.position) & MF_SEPARATOR, 0u);
    } else {
      EXPECT_NE(StateAt(popup, e.position) & MF_SEPARATOR, 0u);
    }
  }
  // The table checks only the positions it lists; the counts rule out extra entries.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 3);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 4);
}

TEST(MainMenu, CaptionShortcutAndCheckMarkChangeTheNativeItemInPlace) {
  TestMenu menu;
  HMENU play = GetSubMenu(menu.bar.Handle(), 1);
  // Kept to show that the entry is altered and not replaced: its id must be the same after three
  // changes.
  const UINT id = GetMenuItemID(play, 0);

  menu.pause.SetCaption(L"Pause");
  EXPECT_EQ(TextAt(play, 0), L"Pause\tP");
  menu.pause.SetShortCut(0x2000 | 'P');
  EXPECT_EQ(TextAt(play, 0), L"Pause\tShift+P");
  // Zero means no shortcut, so the tab goes away along with the text.
  menu.pause.SetShortCut(0);
  EXPECT_EQ(TextAt(play, 0), L"Pause");
  EXPECT_EQ(GetMenuItemID(play, 0), id);

  EXPECT_EQ(StateAt(play, 1) & MF_CHECKED, 0u);
  menu.fullscreen.SetChecked(true);
  EXPECT_NE(StateAt(play, 1) & MF_CHECKED, 0u);
  menu.fullscreen.SetChecked(false);
  EXPECT_EQ(StateAt(play, 1) & MF_CHECKED, 0u);

  menu.play.SetCaption(L"Playback");
  EXPECT_EQ(TextAt(menu.bar.Handle(), 1), L"Playback");
  // Renaming the top-level item must keep its popup, or handles fetched earlier would go stale.
  EXPECT_EQ(GetSubMenu(menu.bar.Handle(), 1), play);
}

TEST(MainMenu, ItemsAddedAfterTheBarExistsAppearInIt) {
  TestMenu menu;
  HMENU bar = menu.bar.Handle();
  tk::MenuItem help, about;
  help.SetCaption(L"Help");
  about.SetCaption(L"About");
  menu.bar.Add(&help);
  // Help is already in the bar without children, so this must give the live entry a popup.
  help.Add(&about);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(TextAt(bar, 2), L"Help");
  ASSERT_NE(GetSubMenu(bar, 2), nullptr);
  EXPECT_EQ(TextAt(GetSubMenu(bar, 2), 0), L"About");
  EXPECT_EQ(menu.bar.FindByCommand(GetMenuItemID(GetSubMenu(bar, 2), 0)), &about);
}

TEST(MainMenu, FindsTheFirstItemDepthFirstForAShortcutAndNoneForZero) {
  TestMenu menu;
  tk::MenuItem again;  // a second Ctrl+O, later in menu order
  again.SetCaption(L"Again");
  again.SetShortCut(0x4000 | 'O');
  menu.play.Add(&again);

  // Open... wins over Again because the File menu comes before Play.
  EXPECT_EQ(menu.bar.FindByShortCut(0x4000 | 'O'), &menu.open);
  EXPECT_EQ(menu.bar.FindByShortCut('F'), &menu.fullscreen);
  EXPECT_EQ(menu.bar.FindByShortCut(VK_RIGHT), &menu.forward);
  EXPECT_EQ(menu.bar.FindByShortCut(0x2000 | 'P'), nullptr);
  // Items without a shortcut store 0, so a plain comparison would wrongly return File.
  EXPECT_EQ(menu.bar.FindByShortCut(0), nullptr);
}

TEST_F(FormTest, MenuCommandClicksItsItem) {
  HMENU play = GetSubMenu(menu.bar.Handle(), 1);
  SendMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(play, 1), 0), 0);
  // Posted, so it is handled only in the pump, after the command sent above; hence Full Screen
  // comes first in the list.
  PostMessageW(Hwnd(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(GetSubMenu(menu.bar.Handle(), 0), 0), 0), 0);
  winetest::PumpMessages(30);
  EXPECT_EQ(menu.clicks, (std::vector<std::wstring>{L"Full Screen", L"Open..."}));
}

}  // namespace
}  // namespace toolkit_test
