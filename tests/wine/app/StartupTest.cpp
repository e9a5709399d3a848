// The idle window as the program starts it.
#include <windows.h>

#include "DialogCatcher.h"
#include "Geometry.h"
#include "PlayFormFixture.h"
#include "ProductInfo.h"
#include "Pump.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using winetest::Answer;
using winetest::DialogCatcher;

// Gives an item's text by position, with the & of its access key and the tab before its shortcut
// left in. A separator is told by its flag and comes back as "-", so a whole submenu can be
// compared with a plain list of strings.
std::wstring MenuText(HMENU menu, int index) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(index), text, 256, MF_BYPOSITION);
  if (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_SEPARATOR) return L"-";
  return text;
}

using StartupTest = PlayFormTest;

TEST_F(StartupTest, OpensAt640By360CentredOnTheDesktop) {
  EXPECT_TRUE(VideoAreaIs(Form(), 640, 360));
  // The 640x360 is the video area alone; the centring is checked on the outer rectangle, which
  // adds the frame, the menu and the strip.
  const winetest::Bounds outer = winetest::OuterBounds(Hwnd());
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Each half is rounded down on its own. With a 1280 wide desktop and a window 647 wide this
  // gives 640 - 323 = 317, where halving the difference would give 316.
  EXPECT_EQ(outer.left, vx + vw / 2 - outer.width / 2);
  EXPECT_EQ(outer.top, vy + vh / 2 - outer.height / 2);
  EXPECT_TRUE(IsWindowVisible(Hwnd()));
}

TEST_F(StartupTest, IdleCaptionColourAndStyle) {
  wchar_t caption[256];
  GetWindowTextW(Hwnd(), caption, 256);
  EXPECT_EQ(std::wstring(caption), std::wstring(L"Lumivo - ") + kWebHost);
  EXPECT_EQ(Form().GetColor(), tk::clBtnFace);
  EXPECT_EQ(TPlayFormTestAccess::IdleColor(Form()), tk::clBtnFace);
  const LONG_PTR style = GetWindowLongPtrW(Hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(IsZoomed(Hwnd()) || IsIconic(Hwnd()));
  // What the screen shows is the button-face colour, not a stored RGB value.
  RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // RDW_UPDATENOW has had the window painted before this point, so the pixel read is a fresh one.
  // It is taken in client coordinates, at the middle of the 640x360 video area.
  HDC dc = GetDC(Hwnd());
  const COLORREF pixel = GetPixel(dc, 320, 180);
  ReleaseDC(Hwnd(), dc);
  EXPECT_EQ(pixel, GetSysColor(COLOR_BTNFACE));
}

// Each caption with its access key marked, as the menu shows it underlined.
TEST_F(StartupTest, MenuTreeInOrderWithShortcuts) {
  HMENU bar = GetMenu(Hwnd());
  ASSERT_NE(bar, nullptr);
  struct Top {
    const wchar_t* caption;
    std::vector<std::wstring> items;
  };
  const Top tops[] = {
      {L"&File", {L"&Open...\tCtrl+O", L"&Recent Files", L"-", L"&Clear History", L"-", L"E&xit"}},
      {L"&Play",
       {L"&Play\tP", L"&Stop\tS", L"Play F&rom Start\tHome", L"-", L"&Full Screen\tF", L"-", L"For&ward\tRight",
        L"&Backward\tLeft", L"-", L"&Next File\tPgDn", L"Pre&vious File\tPgUp", L"-", L"F&aster\t]",
        L"S&lower\t[", L"N&ormal Speed\tBkSp", L"Ne&xt Frame\t."}},
      {L"&Help", {L"&About"}},
  };
  // The loop indexes tops by menu position, so a different count has to end the test here.
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MenuText(bar, i), tops[i].caption);
    HMENU sub = GetSubMenu(bar, i);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(sub), static_cast<int>(tops[i].items.size())) << tops[i].caption;
    for (size_t j = 0; j < tops[i].items.size(); ++j) {
      EXPECT_EQ(MenuText(sub, static_cast<int>(j)), tops[i].items[j]);
      // Nothing starts checked or greyed, not even Stop or Next File with no file open.
      EXPECT_FALSE(GetMenuState(sub, static_cast<UINT>(j), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED));
    }
  }
  // The values the key handler compares, and the tags it reads.
  const struct {
    tk::MenuItem* item;
    // The key code, with 16384 added for Ctrl: O is 79, so Ctrl+O is 16463. Items whose caption
    // shows no shortcut have 0.
    uint16_t value;
  } shortcuts[] = {{&Form().OpenMenuItem, 16463}, {&Form().PauseMenuItem, 80},   {&Form().StopMenuItem, 83},
                   {&Form().FullscreenMenuItem, 70}, {&Form().ForwardMenuItem, 39}, {&Form().BackwardMenuItem, 37},
                   {&Form().ExitMenuItem, 0},      {&Form().AboutMenuItem, 0},      {&Form().FromStartMenuItem, 0x24},
                   {&Form().NextFileMenuItem, 0x22}, {&Form().PreviousFileMenuItem, 0x21},
                   {&Form().FasterMenuItem, 0xDD}, {&Form().SlowerMenuItem, 0xDB}, {&Form().NormalSpeedMenuItem, 0x08},
                   {&Form().FrameStepMenuItem, 0xBE}};
  for (const auto& s : shortcuts) {
    EXPECT_EQ(s.item->ShortCut(), s.value) << std::string(s.item->Caption().begin(), s.item->Caption().end());
    EXPECT_EQ(s.item->Tag(), 0);
  }
}

TEST_F(StartupTest, AboutBoxHasThreeLinesWithTheVersionAndTheInformationIcon) {
  DialogCatcher catcher;
  // The answer is arranged before the click, because a message box is modal and Click would not
  // return until it is closed.
  catcher.Expect(Answer::Ok);
  Form().AboutMenuItem.Click();
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  const winetest::CaughtBox& box = catcher.Boxes()[0];
  EXPECT_EQ(box.kind, winetest::BoxKind::MessageBox);
  EXPECT_EQ(box.caption, L"About");
  // The version the build was configured with.
  EXPECT_EQ(box.text, std::wstring(L"Lumivo " LUMIVO_PROJECT_VERSION L"\r\nFreeware License\r\n") + kWebUrl);
  EXPECT_EQ(box.icon, winetest::IconKind::Information);
  EXPECT_EQ(box.owner, Hwnd());
  EXPECT_TRUE(catcher.Problems().empty());
}

TEST_F(StartupTest, StopWhileIdleResetsTheIdleState) {
  // Caption, colour and menu text are spoiled first, so that the checks below prove Stop sets them
  // again and does not merely leave them alone.
  Form().SetCaption(L"something else");
  Form().SetColor(tk::clBlack);
  Form().PauseMenuItem.SetCaption(L"Pause");
  Form().StopMenuItem.Click();
  wchar_t caption[256];
  GetWindowTextW(Hwnd(), caption, 256);
  EXPECT_EQ(std::wstring(caption), std::wstring(L"Lumivo - ") + kWebHost);
  EXPECT_EQ(Form().GetColor(), tk::clBtnFace);
  // The item's own caption carries no &, although the menu shows "&Play".
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_TRUE(Form().CurrentFile().empty());
  EXPECT_EQ(Form().VideoWidth(), 0);
  EXPECT_FALSE(PlayerProcess);
}

TEST_F(StartupTest, AppDirIsOurFolderWithItsSeparator) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring expected(self);
  // The + 1 keeps the backslash: in "C:\app\t.exe" the last one is at index 6, so 7 characters
  // stay, "C:\app\".
  expected.resize(expected.find_last_of(L'\\') + 1);
  EXPECT_EQ(AppDir, expected);
}

// Exit, like the close button, ends the event loop; the window outlives the
// loop so that its destruction handler still finds it.
TEST(StartupLoop, ExitEndsTheEventLoop) {
  tk::Application app;
  TPlayForm form;
  // The timer callback captures nothing, so that it can serve as a plain function pointer; it
  // reaches the form through this global.
  PlayForm = &form;
  ASSERT_TRUE(app.CreateForm(form));
  // Set before Run, but the timer message is only dispatched by the loop, so Exit is clicked from
  // inside it. Without the click Run would not return.
  SetTimer(form.Handle(), 1, 100, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed; this makes Exit come once.
    KillTimer(hwnd, id);
    PlayForm->ExitMenuItem.Click();
  });
  app.Run();
  EXPECT_TRUE(app.Terminated());
  // The handle is kept so that the window can still be asked about after Destroy.
  const HWND hwnd = form.Handle();
  EXPECT_TRUE(IsWindow(hwnd));
  form.Destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  // The form is a local, so the global must not outlive it.
  PlayForm = nullptr;
}

// Runs inside a virtual desktop smaller than the window (see CMakeLists.txt);
// on a large desktop there is nothing to clamp and it is skipped.
TEST_F(StartupTest, FirstShowOnASmallDesktopKeepsTheTopLeftCorner) {
  const winetest::Bounds outer = winetest::OuterBounds(Hwnd());
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // One side too small is enough to run the checks, and both edges are then expected at the
  // desktop's origin.
  if (vw >= outer.width && vh >= outer.height) GTEST_SKIP() << "desktop is larger than the window";
  // Plain centring would hide the corner: a window 646 wide on a 600 wide desktop would start at
  // 300 - 323 = -23.
  EXPECT_EQ(outer.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(outer.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  // The window is moved, not shrunk, so the video area keeps its size even where it runs off the
  // desktop.
  EXPECT_TRUE(VideoAreaIs(Form(), 640, 360));
}

}  // namespace
}  // namespace lumivo
