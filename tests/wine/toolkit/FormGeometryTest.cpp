// Client and outer geometry of a real form, and where it first shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

using winetest::Bounds;

// Picks the setter a row calls; the other dimension must stay as it was.
enum class Side { Width, Height };

struct ClientCase {
  const char* name;
  Side side;
  int value;
};

using ClientSize = FormCaseTest<ClientCase>;

TEST_P(ClientSize, KeepsTopLeftAndResizesFromInsideTheSetter) {
  const ClientCase& c = GetParam();
  const Bounds outer = Outer();
  const Bounds client = Client();
  // True only while the setter runs. A resize that came later, for instance from a posted message,
  // would count in resizes but not in raised_inside.
  bool inside_setter = false;
  int raised_inside = 0;
  form.OnResize = [&](tk::Object* sender) {
    EXPECT_EQ(sender, &form);
    if (inside_setter) ++raised_inside;
    // This handler takes the place of the fixture's own, so it has to keep the count itself.
    ++resizes;
  };
  inside_setter = true;
  if (c.side == Side::Width) {
    form.SetClientWidth(c.value);
  } else {
    form.SetClientHeight(c.value);
  }
  inside_setter = false;

  EXPECT_EQ(raised_inside, 1);
  EXPECT_EQ(resizes, 1);
  const Bounds now = Outer();
  EXPECT_EQ(now.left, outer.left);
  EXPECT_EQ(now.top, outer.top);
  if (c.side == Side::Width) {
    EXPECT_EQ(Client().width, c.value);
    EXPECT_EQ(Client().height, client.height);
    // The frame's thickness does not change, so the outer size moves by the same amount as the
    // client size: from a 640 wide client, asking for 800 adds 160.
    EXPECT_EQ(now.width, outer.width + c.value - client.width);
    EXPECT_EQ(now.height, outer.height);
  } else {
    EXPECT_EQ(Client().height, c.value);
    EXPECT_EQ(Client().width, client.width);
    EXPECT_EQ(now.height, outer.height + c.value - client.height);
    EXPECT_EQ(now.width, outer.width);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, ClientSize,
                         testing::Values(ClientCase{"Wider", Side::Width, 800}, ClientCase{"Narrower", Side::Width, 500},
                                         ClientCase{"Taller", Side::Height, 480},
                                         ClientCase{"Lower", Side::Height, 200}),
                         RowName());

// The fixture's form starts with a 640 by 360 client area, so both calls ask for what is already
// there.
TEST_F(FormTest, SettingTheCurrentClientSizeChangesAndRaisesNothing) {
  const Bounds outer = Outer();
  form.SetClientWidth(640);
  form.SetClientHeight(360);
  EXPECT_EQ(resizes, 0);
  EXPECT_EQ(Outer(), outer);
  EXPECT_EQ(form.ClientWidth(), 640);
  EXPECT_EQ(form.ClientHeight(), 360);
}

TEST_F(FormTest, ResizeHandlerMaySetTheSizeAgainFromInside) {
  // A 16:9 fit in small: each run sets the height from the width, nesting once.
  int depth = 0;
  // The deepest nesting seen. Setting the width to 800 raises the first resize, whose handler sets
  // the height to 800 * 9 / 16 = 450. That raises the second, nested one, which asks for 450
  // again; nothing changes, and the recursion ends there.
  int deepest = 0;
  form.OnResize = [&](tk::Object*) {
    ++resizes;
    ++depth;
    deepest = std::max(deepest, depth);
    form.SetClientHeight(form.ClientWidth() * 9 / 16);
    --depth;
  };
  form.SetClientWidth(800);
  EXPECT_EQ(form.ClientWidth(), 800);
  EXPECT_EQ(form.ClientHeight(), 450);
  EXPECT_EQ(resizes, 2);
  EXPECT_EQ(deepest, 2);
}

TEST_F(FormTest, ClientSizeMayGrowBeyondTheDesktop) {
  // A portrait video's fit asks for more than the screen's height.
  const int height = GetSystemMetrics(SM_CYMAXTRACK) + 100;
  // The system's maximum tracking size is the default limit for a window with a sizing border.
  // Both values go past it, so the sizes hold only if the form lifts that limit.
  const int width = GetSystemMetrics(SM_CXMAXTRACK) + 50;
  form.SetClientHeight(height);
  form.SetClientWidth(width);
  EXPECT_EQ(form.ClientHeight(), height);
  EXPECT_EQ(form.ClientWidth(), width);
  EXPECT_EQ(resizes, 2);
}

// The changes add up: each expected rectangle keeps the earlier ones, so a setter that disturbed
// another value shows at once.
TEST_F(FormTest, OuterSettersChangeOneValueEach) {
  const Bounds start = Outer();
  form.SetLeft(start.left + 11);
  EXPECT_EQ(Outer(), (Bounds{start.left + 11, start.top, start.width, start.height}));
  form.SetTop(start.top + 7);
  EXPECT_EQ(Outer(), (Bounds{start.left + 11, start.top + 7, start.width, start.height}));
  form.SetWidth(start.width + 30);
  EXPECT_EQ(Outer(), (Bounds{start.left + 11, start.top + 7, start.width + 30, start.height}));
  form.SetHeight(start.height - 20);
  EXPECT_EQ(Outer(), (Bounds{start.left + 11, start.top + 7, start.width + 30, start.height - 20}));
  EXPECT_EQ(form.Left(), start.left + 11);
  EXPECT_EQ(form.Top(), start.top + 7);
  EXPECT_EQ(form.Width(), start.width + 30);
  EXPECT_EQ(form.Height(), start.height - 20);
  // From the width and the height; moving the window raises no resize.
  EXPECT_EQ(resizes, 2);
}

// The bounds of the whole virtual desktop, read when the object is made. With several monitors
// left and top can be negative, so the origin is not assumed to be zero.
struct Desktop {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
};

TEST(FormFirstShow, CentresOnTheDesktopOnceAndIsHiddenAtTheOriginBefore) {
  tk::Form form;
  ASSERT_TRUE(form.CreateWindowHandle());
  // Odd sizes make the rounding visible, because the desktop and the form are halved separately. A
  // form 641 wide on a 1024 wide desktop is placed at 512 - 320 = 192, where halving the
  // difference would give 191.
  form.SetClientWidth(641);
  form.SetClientHeight(361);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);

  form.Show();
  const Desktop desk;
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Left(), desk.left + desk.width / 2 - form.Width() / 2);
  EXPECT_EQ(form.Top(), desk.top + desk.height / 2 - form.Height() / 2);

  // Centring belongs to the first show only: a position set afterwards must survive hiding and
  // showing again.
  form.SetLeft(5);
  ShowWindow(form.Handle(), SW_HIDE);
  form.Show();
  EXPECT_EQ(form.Left(), 5);
  form.Destroy();
}

TEST(FormFirstShow, NeverPlacesTheCornerBeyondTheDesktopsTopLeft) {
  const Desktop desk;
  tk::Form form;
  form.SetBorderStyle(tk::BorderStyle::None);  // a frameless window may outgrow the screen
  ASSERT_TRUE(form.CreateWindowHandle());
  // Larger than the desktop, so plain centring would give a corner outside it: for a width of
  // 1024, 512 - 622 = -110 from the left edge. The position is held at the desktop's corner
  // instead.
  form.SetWidth(desk.width + 221);
  form.SetHeight(desk.height + 97);
  form.Show();
  EXPECT_EQ(form.Left(), desk.left);
  EXPECT_EQ(form.Top(), desk.top);
  form.Destroy();
}

// Sizes set without a window have to be remembered and applied at creation, with room for the menu
// bar, so that the client area still comes out at 321 by 123.
TEST(FormCreation, AppliesAClientSizeAskedForBeforeTheWindowExists) {
  TestMenu menu;
  tk::Form form;
  form.SetMenu(&menu.bar);
  form.SetClientWidth(321);
  form.SetClientHeight(123);
  int resizes_during_create = 0;
  // Installed before creation, so it would also count a resize raised while the window is being
  // made; none is expected.
  form.OnResize = [&](tk::Object*) { ++resizes_during_create; };
  ASSERT_TRUE(form.CreateWindowHandle());
  EXPECT_EQ(winetest::ClientBounds(form.Handle()), (Bounds{0, 0, 321, 123}));
  EXPECT_EQ(resizes_during_create, 0);
  form.Destroy();
}

}  // namespace
}  // namespace toolkit_test
