// Creation, closing and destruction of a form, its caption and its colour.
#include <gtest/gtest.h>
#include <windows.h>

#include "Color.h"
#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

// Follows a form's native window from creation to removal and checks which events are raised on
// the way, then its caption, colour and frame. The FormLifecycle tests call CreateWindowHandle,
// Show, Close and Destroy on a form of their own, while the others use the one the fixture has
// already shown. Closing goes one of two ways: with an OnClosed handler the window stays until
// Destroy, without one it is destroyed. Tests keep a copy of the HWND, because only that can still
// be asked about once the form has let go of it.
TEST(FormLifecycle, OnCreateRunsOnceTheHiddenWindowExists) {
  tk::Form form;
  form.SetCaption(L"made");
  int created = 0;
  form.OnCreate = [&](tk::Object* sender) {
    ++created;
    EXPECT_EQ(sender, &form);
    // A failed ASSERT here leaves only the lambda, not the test.
    ASSERT_NE(form.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(form.Caption(), L"made");
  };
  ASSERT_TRUE(form.CreateWindowHandle());
  // A second call succeeds without raising OnCreate again, so the count stays at 1.
  ASSERT_TRUE(form.CreateWindowHandle());
  EXPECT_EQ(created, 1);
  form.Destroy();
}

TEST(FormLifecycle, CloseRaisesOnClosedAndTheWindowLastsUntilDestroy) {
  tk::Form form;
  int closed = 0;
  bool window_during_destroy = false;
  form.OnClosed = [&] { ++closed; };
  // The handle is examined inside the event because it is null once Destroy has returned.
  form.OnDestroy = [&](tk::Object*) { window_during_destroy = form.Handle() && IsWindow(form.Handle()); };
  ASSERT_TRUE(form.CreateWindowHandle());
  form.Show();
  HWND hwnd = form.Handle();

  form.Close();
  // Unlike Close, this takes effect only in the pump; together they bring the count to 2.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);  // the close button's way
  winetest::PumpMessages(30);
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(IsWindow(hwnd));
  // Closing does not even hide the form when OnClosed is set.
  EXPECT_TRUE(form.Visible());

  form.Destroy();
  EXPECT_TRUE(window_during_destroy);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(FormLifecycle, CloseWithoutOnClosedDestroysTheWindow) {
  tk::Form form;
  int destroyed = 0;
  form.OnDestroy = [&](tk::Object*) { ++destroyed; };
  ASSERT_TRUE(form.CreateWindowHandle());
  HWND hwnd = form.Handle();
  // No pump follows: the window must be gone by the time Close returns.
  form.Close();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(FormLifecycle, DestructorRemovesTheWindowWithoutOnDestroy) {
  HWND hwnd = nullptr;
  // Declared outside the block, as the handler refers to it for as long as the form lives.
  int destroyed = 0;
  {
    tk::Form form;
    form.OnDestroy = [&](tk::Object*) { ++destroyed; };
    ASSERT_TRUE(form.CreateWindowHandle());
    hwnd = form.Handle();
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(destroyed, 0);
}

TEST_F(FormTest, CaptionIsReadBackFromTheWindow) {
  form.SetCaption(L"Lumivo - clip.flv");
  wchar_t text[64] = {};
  GetWindowTextW(Hwnd(), text, 64);
  EXPECT_STREQ(text, L"Lumivo - clip.flv");
  // Changing the text behind the form's back shows that Caption asks the window and does not
  // return a stored copy.
  SetWindowTextW(Hwnd(), L"set from outside");
  EXPECT_EQ(form.Caption(), L"set from outside");
}

struct ColorCase {
  const char* name;
  tk::Color color;
  COLORREF painted;
};

using FormColor = FormCaseTest<ColorCase>;

// Has the form erase into a memory bitmap, so that the pixels read do not depend on what covers
// the window on screen.
TEST_P(FormColor, BackgroundIsPaintedInTheFormsColour) {
  form.SetColor(GetParam().color);
  EXPECT_EQ(form.GetColor(), GetParam().color);
  EXPECT_EQ(tk::ColorToRGB(GetParam().color), GetParam().painted);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and one compatible
  // with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, form.ClientWidth(), form.ClientHeight());
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A nonzero result says that the form erased the background itself.
  EXPECT_NE(SendMessageW(Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetParam().painted);
  // The corner opposite to 0, 0, which is 639, 359 for a 640x360 client, shows that the fill
  // covers the whole area.
  EXPECT_EQ(GetPixel(dc, form.ClientWidth() - 1, form.ClientHeight() - 1), GetParam().painted);
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// A system colour is a flag plus an index that ColorToRGB resolves, while GetColor still returns
// the unresolved value. Plain RGB values come through unchanged.
INSTANTIATE_TEST_SUITE_P(Colours, FormColor,
                         testing::Values(ColorCase{"ButtonFace", tk::clBtnFace, GetSysColor(COLOR_BTNFACE)},
                                         ColorCase{"Black", tk::clBlack, RGB(0, 0, 0)},
                                         ColorCase{"Orange", RGB(250, 120, 10), RGB(250, 120, 10)},
                                         ColorCase{"WindowText", tk::kSystemColorFlag | COLOR_WINDOWTEXT,
                                                   GetSysColor(COLOR_WINDOWTEXT)}),
                         RowName());

TEST_F(FormTest, StartsWithTheButtonFaceColourAndASizeableFrame) {
  EXPECT_EQ(form.GetColor(), tk::clBtnFace);
  EXPECT_EQ(form.GetBorderStyle(), tk::BorderStyle::Sizeable);
  const LONG style = GetWindowLongW(Hwnd(), GWL_STYLE);
  // The mask holds several style bits; comparing with the whole mask requires all of them.
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
}

}  // namespace
}  // namespace toolkit_test
