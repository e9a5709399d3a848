// Aspect fit and full screen on the real window: the rules size the video
// area, and the strip keeps its rows under it.
#include <windows.h>

#include "PlayFormFixture.h"
#include "Pump.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using winetest::Bounds;
using winetest::ChildBounds;
using winetest::ClientBounds;
using winetest::OuterBounds;
using winetest::PumpUntil;

class GeometryTest : public PlayFormTest {
 protected:
  // The strip's rows at the window's DPI, from the layout rules.
  int StripRows() { return StripHeight(Form().Dpi()); }
  // A file is current with this video size (none when 0); the video area
  // starts as given, the strip's rows under it.
  void Current(int32_t videoW, int32_t videoH, int areaW, int areaH) {
    TPlayFormTestAccess::SetVideo(Form(), L"", 0, 0);
    Form().SetClientWidth(areaW);
    Form().SetClientHeight(areaH + StripRows());
    if (videoW > 0) TPlayFormTestAccess::SetVideo(Form(), L"C:\\media\\clip.flv", videoW, videoH);
  }
  Bounds Client() { return ClientBounds(Hwnd()); }
  Bounds Video() { return ChildBounds(Form().VideoArea.Handle()); }
};

TEST_F(GeometryTest, FitKeepsTheVideoShape) {
  struct Case {
    const char* name;
    int32_t videoW, videoH;
    int startW, startH;  // video area before the change
    bool setWidth;       // which side the user changes
    int value;           // the video area's new width or height
    int endW, endH;      // the video area after the fit
  };
  const Case cases[] = {
      {"equal ratios change nothing", 1280, 720, 640, 300, false, 360, 640, 360},
      {"widened window grows in height", 1280, 720, 640, 360, true, 700, 700, 394},
      {"half goes to even 112", 1280, 720, 300, 100, true, 200, 200, 112},
      {"103.5 goes to 104, then 185 wide", 1280, 720, 300, 100, true, 184, 185, 104},
      {"right edge dragged in is undone", 1280, 720, 640, 360, true, 600, 640, 360},
      {"bottom edge dragged up is undone", 1280, 720, 640, 360, false, 300, 640, 360},
      {"4:3 in 16:9 grows the height", 640, 480, 640, 300, false, 360, 640, 480},
      // 1138 high unbounded: the window takes the work area's height instead.
      {"portrait as tall as the work area lets it be", 360, 640, 640, 300, false, 360, 0, 0},
  };
  for (const Case& c : cases) {
    Current(c.videoW, c.videoH, c.startW, c.startH);
    if (c.setWidth) {
      Form().SetClientWidth(c.value);
    } else {
      Form().SetClientHeight(c.value + StripRows());
    }
    if (c.endW > 0) {
      EXPECT_TRUE(VideoAreaIs(Form(), c.endW, c.endH)) << c.name;
      continue;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& work = monitor.rcWork;
    const Bounds outer = OuterBounds(Hwnd());
    // Frame, menu bar and strip inside the work area, as tall as it.
    EXPECT_EQ(outer.top, work.top) << c.name;
    EXPECT_EQ(outer.top + outer.height, work.bottom) << c.name;
    EXPECT_GE(outer.left, work.left) << c.name;
    EXPECT_LE(outer.left + outer.width, work.right) << c.name;
    EXPECT_NEAR(Video().width * 640.0 / 360.0, Video().height, 1.0) << c.name;
  }
}

TEST_F(GeometryTest, FitRunsOnARealResize) {
  Current(1280, 720, 640, 360);
  const Bounds outer = OuterBounds(Hwnd());
  // As a user's drag arrives: the outer size changes, the strip follows it
  // at once, and the fit answers once the size has stood still.
  SetWindowPos(Hwnd(), nullptr, 0, 0, outer.width + 60, outer.height, SWP_NOMOVE | SWP_NOZORDER);
  const Bounds strip = ChildBounds(Form().Strip.Handle());
  EXPECT_EQ(strip.top + strip.height, Client().height);
  EXPECT_EQ(strip.width, Client().width);
  EXPECT_TRUE(PumpUntil([&] { return VideoAreaIs(Form(), 700, 394); }, 30000));
  EXPECT_EQ(OuterBounds(Hwnd()).left, outer.left);
  EXPECT_EQ(OuterBounds(Hwnd()).top, outer.top);
}

TEST_F(GeometryTest, TheStripLiesUnderTheVideoAreaAndHidesInFullScreen) {
  const Bounds desktop{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  struct Case {
    const char* name;
    int32_t videoW, videoH;  // 0: idle
    int areaW, areaH;
    bool fullScreen;
  };
  const Case cases[] = {
      {"idle at the start size", 0, 0, 640, 360, false},
      {"a 16:9 video widened", 1280, 720, 700, 394, false},
      {"a 4:3 video", 640, 480, 640, 480, false},
      {"full screen while idle", 0, 0, 640, 360, true},
      {"full screen while playing", 1280, 720, 640, 360, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Current(c.videoW, c.videoH, c.areaW, c.areaH);
    if (c.fullScreen) Form().FullscreenMenuItem.Click();
    const Bounds strip = ChildBounds(Form().Strip.Handle());
    if (c.fullScreen) {
      // The picture takes the whole screen; the strip waits for the pointer.
      EXPECT_EQ(Client(), desktop);
      EXPECT_EQ(Video(), desktop);
      EXPECT_FALSE(IsWindowVisible(Form().Strip.Handle()));
      Form().FullscreenMenuItem.Click();
    } else {
      EXPECT_TRUE(VideoAreaIs(Form(), c.areaW, c.areaH));
      EXPECT_EQ(strip, (Bounds{0, c.areaH, c.areaW, StripRows()}));
      EXPECT_TRUE(IsWindowVisible(Form().Strip.Handle()));
    }
  }
}

TEST_F(GeometryTest, FitRestsWhileIdleOrInFullScreen) {
  // Idle: no current file and no video size.
  Form().SetClientWidth(500);
  Form().SetClientHeight(200);
  EXPECT_EQ(Client().width, 500);
  EXPECT_EQ(Client().height, 200);
  // A size without a file, or a file without a size, changes nothing either.
  TPlayFormTestAccess::SetVideo(Form(), L"", 1280, 720);
  Form().SetClientWidth(510);
  EXPECT_EQ(Client().height, 200);
  TPlayFormTestAccess::SetVideo(Form(), L"C:\\a.flv", 0, 720);
  Form().SetClientWidth(520);
  EXPECT_EQ(Client().height, 200);

  TPlayFormTestAccess::SetVideo(Form(), L"", 0, 0);
  Form().FullscreenMenuItem.Click();
  TPlayFormTestAccess::SetVideo(Form(), L"C:\\a.flv", 1280, 720);
  const Bounds before = Client();
  Form().FormResize(&Form());
  EXPECT_EQ(Client(), before);
  Form().FullscreenMenuItem.Click();
}

TEST_F(GeometryTest, FullScreenAndBackOnTheSameWindow) {
  const HWND hwnd = Hwnd();
  const Bounds outer = OuterBounds(hwnd);
  const Bounds client = Client();
  HMENU menu = GetMenu(hwnd);

  Form().FullscreenMenuItem.Click();
  EXPECT_EQ(Form().Handle(), hwnd);
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_THICKFRAME | WS_CAPTION));
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  const Bounds desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EXPECT_EQ(OuterBounds(hwnd), desktop);
  EXPECT_EQ(Client().width, desktop.width);
  EXPECT_EQ(Client().height, desktop.height);

  Form().FullscreenMenuItem.Click();
  EXPECT_EQ(Form().Handle(), hwnd);
  EXPECT_FALSE(Form().FullscreenMenuItem.Checked());
  EXPECT_EQ(GetMenu(hwnd), menu);
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(OuterBounds(hwnd), outer);
  EXPECT_EQ(Client(), client);
  EXPECT_FALSE(GetMenuState(GetSubMenu(menu, 1), 3, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(GeometryTest, FullScreenFromPartlyOffScreenComesBack) {
  Form().SetLeft(-200);
  Form().SetTop(-50);
  const Bounds outer = OuterBounds(Hwnd());
  Form().FullscreenMenuItem.Click();
  EXPECT_EQ(OuterBounds(Hwnd()).left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(OuterBounds(Hwnd()).top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  Form().FullscreenMenuItem.Click();
  EXPECT_EQ(OuterBounds(Hwnd()), outer);
}

TEST_F(GeometryTest, FullScreenWorksWhilePlayingAVideoToo) {
  Current(1280, 720, 640, 360);
  const Bounds outer = OuterBounds(Hwnd());
  Form().FullscreenMenuItem.Click();
  // The fit must not fight the desktop-sized video area.
  const Bounds desktop{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EXPECT_EQ(Client(), desktop);
  EXPECT_EQ(Video(), desktop);
  Form().FullscreenMenuItem.Click();
  EXPECT_EQ(OuterBounds(Hwnd()), outer);
  EXPECT_TRUE(VideoAreaIs(Form(), 640, 360));
}

}  // namespace
}  // namespace lumivo
