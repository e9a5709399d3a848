// The native window's sizes as the X server has them: the fit, the strip,
// full screen without a window manager, and Escape.
#include <gtk/gtk.h>

#include "GtkFixture.h"
#include "PlaybackStrip.h"
#include "Screen.h"
// Last: Xlib's macros (None, Bool) would break GoogleTest's headers.
#include <gdk/gdkx.h>

namespace lumivo {
namespace {

using gtktest::Box;
using gtktest::PumpUntil;
using gtktest::ScreenBoxOf;

class WindowTest : public PlayFormTest {
 protected:
  void SetUp() override {
    // These sizes are the window's own: a manager would frame and place it.
    ASSERT_STREQ(gdk_x11_screen_get_window_manager_name(gdk_screen_get_default()), "unknown")
        << "a window manager runs on this display";
    PlayFormTest::SetUp();
  }

  // Waits until the X server shows the video area at that size.
  ::testing::AssertionResult VideoAreaSettlesAt(int width, int height) {
    const bool settled = PumpUntil([&] { return VideoBox().width == width && VideoBox().height == height; });
    if (settled) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "video area " << VideoBox() << ", expected " << width << "x" << height;
  }
};

TEST_F(WindowTest, ARealClipSizesTheVideoArea) {
  struct Case {
    const char* clip;
    int width, height;
  };
  const Case cases[] = {
      {"flv1_320x240.flv", 640, 480},
      {"avc_640x360.f4v", 640, 360},
      {"flv1_red_blue_640x480.flv", 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    TPlayFormTestAccess::Open(Form(), gtktest::Media(c.clip));
    EXPECT_TRUE(PlayerProcess);
    EXPECT_TRUE(VideoAreaSettlesAt(c.width, c.height));
    // The strip lies under the video area, across the window.
    const Box strip = ScreenBoxOf(Form().Strip.Handle());
    const Box video = VideoBox();
    EXPECT_EQ(strip.y, video.y + video.height);
    EXPECT_EQ(strip.width, video.width);
    EXPECT_EQ(strip.height, StripHeight(Form().Dpi()));
    Form().StopMenuItem.Click();
  }
}

TEST_F(WindowTest, AResizeKeepsTheVideoShape) {
  struct Case {
    const char* name;
    int32_t videoW, videoH;
    int startW, startH;  // the video area before the change
    bool setWidth;       // which side changes
    int value;      // the video area's new width or height
    int endW, endH;
  };
  const Case cases[] = {
      {"widened window grows in height", 1280, 720, 640, 360, true, 700, 700, 394},
      {"right edge dragged in is undone", 1280, 720, 640, 360, true, 600, 640, 360},
      {"4:3 in 16:9 grows the height", 640, 480, 640, 300, false, 360, 640, 480},
      // 1138 high unbounded: the window takes the screen's height instead.
      {"portrait as tall as the screen lets it be", 360, 640, 640, 300, false, 360, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlayFormTestAccess::SetVideo(Form(), L"", 0, 0);
    Form().SetClientSize(c.startW, c.startH + Form().StripSpace());
    ASSERT_TRUE(VideoAreaSettlesAt(c.startW, c.startH));
    TPlayFormTestAccess::SetVideo(Form(), L"/media/clip.flv", c.videoW, c.videoH);
    if (c.setWidth) {
      Form().SetClientWidth(c.value);
    } else {
      Form().SetClientHeight(c.value + Form().StripSpace());
    }
    if (c.endW > 0) {
      EXPECT_TRUE(VideoAreaSettlesAt(c.endW, c.endH));
      continue;
    }
    // No window manager: the window itself is the frame, the menu bar and
    // the strip inside it.
    tk::Screen& screen = tk::TheScreen();
    GtkWidget* window = Form().Handle();
    EXPECT_TRUE(PumpUntil([&] {
      const Box outer = ScreenBoxOf(window);
      return outer.y == screen.DesktopTop() && outer.y + outer.height == screen.DesktopTop() + screen.DesktopHeight() &&
             ScreenBoxOf(Form().Strip.Handle()).y + StripHeight(Form().Dpi()) == outer.y + outer.height;
    })) << "window " << ScreenBoxOf(window) << " video " << VideoBox();
    const Box video = VideoBox();
    EXPECT_NEAR(video.width * 640.0 / 360.0, video.height, 1.0) << video;
  }
}

TEST_F(WindowTest, FullScreenCoversTheScreenAndEscapeComesBack) {
  tk::Screen& screen = tk::TheScreen();
  const Box desktop{screen.DesktopLeft(), screen.DesktopTop(), screen.DesktopWidth(), screen.DesktopHeight()};
  GtkWidget* window = Form().Handle();
  const Box before = ScreenBoxOf(window);

  Form().FullscreenMenuItem.Click();
  EXPECT_TRUE(Form().FullscreenMenuItem.Checked());
  // No window manager here: the window's own size covers the screen.
  EXPECT_TRUE(PumpUntil([&] { return ScreenBoxOf(window) == desktop && VideoBox() == desktop; }))
      << "window " << ScreenBoxOf(window) << " video " << VideoBox() << " screen " << desktop;
  EXPECT_FALSE(gtk_widget_get_visible(Form().Strip.Handle()));

  // Escape, typed on the keyboard as the X server sees it (the menu bar is gone).
  ASSERT_TRUE(gtktest::TypeKey("Escape"));
  EXPECT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked(); }));
  EXPECT_TRUE(PumpUntil([&] { return ScreenBoxOf(window).width == before.width && ScreenBoxOf(window).height == before.height; }))
      << ScreenBoxOf(window) << " after " << before;
  EXPECT_TRUE(VideoAreaSettlesAt(640, 360));
  EXPECT_TRUE(gtk_widget_get_visible(Form().Strip.Handle()));

  // F, typed: the shortcut works with the menu bar shown, and again without it.
  ASSERT_TRUE(gtktest::TypeKey("f"));
  EXPECT_TRUE(PumpUntil([&] { return Form().FullscreenMenuItem.Checked(); }));
  ASSERT_TRUE(gtktest::TypeKey("f"));
  EXPECT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked(); }));
}

}  // namespace
}  // namespace lumivo
