// Border style and menu bar changed in place: same window, same outer rectangle.
#include <gtest/gtest.h>
#include <windows.h>

#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

using winetest::Bounds;

// One row: which parts of the frame are taken off, alone or together.
struct FrameCase {
  const char* name;
  bool border_off;
  bool menu_off;
};

using FrameChange = FormCaseTest<FrameCase>;

// Takes the parts off, checks the result, then puts them back and expects the starting state
// again, all on the same window handle.
TEST_P(FrameChange, KeepsWindowAndOuterRectangleAndGivesTheClientBack) {
  const FrameCase& c = GetParam();
  HWND before = Hwnd();
  HMENU bar = menu.bar.Handle();
  const Bounds outer = Outer();
  const Bounds client = Client();
  // The bar's height is measured while the bar is still attached, since the expected client
  // heights below depend on it.
  MENUBARINFO bar_info{};
  bar_info.cbSize = sizeof(bar_info);
  ASSERT_TRUE(GetMenuBarInfo(Hwnd(), OBJID_MENU, 0, &bar_info));
  const int bar_height = bar_info.rcBar.bottom - bar_info.rcBar.top;
  ASSERT_GT(bar_height, 0);

  if (c.border_off) form.SetBorderStyle(tk::BorderStyle::None);
  if (c.menu_off) form.SetMenu(nullptr);

  EXPECT_EQ(form.Handle(), before);
  EXPECT_TRUE(IsWindow(before));
  EXPECT_EQ(Outer(), outer);
  EXPECT_EQ(GetMenu(Hwnd()), c.menu_off ? nullptr : bar);
  EXPECT_EQ(form.Menu(), c.menu_off ? nullptr : &menu.bar);
  // Each change alters the client area and so raises one resize; BothOff expects two.
  EXPECT_EQ(resizes, (c.border_off ? 1 : 0) + (c.menu_off ? 1 : 0));
  if (c.border_off) {
    // Nothing but the menu bar is left around the client area.
    EXPECT_EQ(Client().width, outer.width);
    // With only the border off the bar still takes its height from the window; with both off the
    // client area fills the outer rectangle.
    EXPECT_EQ(Client().height, outer.height - (c.menu_off ? 0 : bar_height));
  } else {
    EXPECT_EQ(Client().width, client.width);
    // Every row takes off at least one part, so here it is the menu alone, and the client area
    // gains exactly the bar's height.
    EXPECT_EQ(Client().height, client.height + bar_height);
  }

  if (c.menu_off) form.SetMenu(&menu.bar);
  if (c.border_off) form.SetBorderStyle(tk::BorderStyle::Sizeable);
  EXPECT_EQ(form.Handle(), before);
  EXPECT_EQ(GetMenu(Hwnd()), bar);
  EXPECT_EQ(Outer(), outer);
  EXPECT_EQ(Client(), client);
  EXPECT_NE(GetWindowLongW(Hwnd(), GWL_STYLE) & WS_THICKFRAME, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, FrameChange,
                         testing::Values(FrameCase{"BorderOff", true, false}, FrameCase{"MenuOff", false, true},
                                         FrameCase{"BothOff", true, true}),
                         RowName());

// The fixture's form already has this style and this menu, so neither setter may touch the window
// or raise a resize.
TEST_F(FormTest, SettingTheCurrentBorderStyleOrMenuChangesNothing) {
  const Bounds outer = Outer();
  const LONG style = GetWindowLongW(Hwnd(), GWL_STYLE);
  form.SetBorderStyle(tk::BorderStyle::Sizeable);
  form.SetMenu(&menu.bar);
  EXPECT_EQ(Outer(), outer);
  EXPECT_EQ(GetWindowLongW(Hwnd(), GWL_STYLE), style);
  EXPECT_EQ(resizes, 0);
}

TEST_F(FormTest, BorderlessWindowHasNoCaptionOrFrameAndTheResizeSeesTheNewStyle) {
  // Starts as the old style, so a resize raised before the new style is stored, or not raised at
  // all, fails the last check.
  tk::BorderStyle seen = tk::BorderStyle::Sizeable;
  form.OnResize = [&](tk::Object*) { seen = form.GetBorderStyle(); };
  form.SetBorderStyle(tk::BorderStyle::None);
  const LONG style = GetWindowLongW(Hwnd(), GWL_STYLE);
  // WS_CAPTION includes the WS_BORDER bit, so a thin border is ruled out as well.
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_EQ(seen, tk::BorderStyle::None);
}

// Windows destroys a menu that is still attached when its window is destroyed. The bar survives
// only if the form detaches it first.
TEST(FormMenu, NativeMenuOutlivesTheWindowAndIsAttachedAgainUnchanged) {
  TestMenu menu;
  HMENU bar = menu.bar.Handle();
  {
    tk::Form form;
    form.SetMenu(&menu.bar);
    ASSERT_TRUE(form.CreateWindowHandle());
    EXPECT_EQ(GetMenu(form.Handle()), bar);
    form.Destroy();
  }
  EXPECT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), 2);

  tk::Form second;
  ASSERT_TRUE(second.CreateWindowHandle());
  // Attached after the window exists, where the first form was given its menu before; both orders
  // must end with the same native handle.
  second.SetMenu(&menu.bar);
  EXPECT_EQ(GetMenu(second.Handle()), bar);
  EXPECT_EQ(menu.bar.Handle(), bar);
  second.Destroy();
}

// The menu dies at the inner brace while the form lives on, so the form must forget it then or
// Menu() would return a dangling pointer.
TEST(FormMenu, DestroyingTheMenuFirstTakesItOffTheWindow) {
  tk::Form form;
  ASSERT_TRUE(form.CreateWindowHandle());
  HMENU bar = nullptr;
  {
    TestMenu menu;
    form.SetMenu(&menu.bar);
    // Kept as a raw handle, because the menu object is gone by the time it is checked.
    bar = menu.bar.Handle();
    ASSERT_EQ(GetMenu(form.Handle()), bar);
  }
  EXPECT_EQ(GetMenu(form.Handle()), nullptr);
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_FALSE(IsMenu(bar));
  form.Destroy();
}

}  // namespace
}  // namespace toolkit_test
