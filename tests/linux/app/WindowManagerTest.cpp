// The window on an X server of its own (1600x1000), under a window manager
// (Openbox) or under none, as the test's wrapper says: the manager's frame
// and the strip stay on the screen, full screen comes back to the same
// place and size, and a size the manager keeps is laid out as it is.
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "GtkFixture.h"
#include "PlayerState.h"
#include "Screen.h"
// Last: Xlib's macros (None, Bool) would break GoogleTest's headers.
#include <gdk/gdkx.h>

namespace lumivo {
namespace {

using gtktest::Box;
using gtktest::PumpUntil;
using gtktest::ScreenBoxOf;

Box BoxOf(const GdkRectangle& r) { return Box{r.x, r.y, r.width, r.height}; }

bool Inside(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

class WindowManagerTest : public PlayFormTest {
 protected:
  void SetUp() override {
    const char* told = getenv("LUMIVO_TEST_MANAGER");
    ASSERT_TRUE(told) << "run through with_window_manager.sh";
    managed_ = std::string(told) == "openbox";
    // GDK reads the manager's window from the root and checks it still exists.
    const std::string name = gdk_x11_screen_get_window_manager_name(gdk_screen_get_default());
    if (managed_) {
      ASSERT_EQ(name, "Openbox");
    } else {
      ASSERT_EQ(name, "unknown") << "a window manager runs on this display";
    }
    PlayFormTest::SetUp();
  }

  bool ManagerSaysFullScreen() {
    GdkWindow* window = gtk_widget_get_window(Form().Handle());
    return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  }

  // The window with the manager's frame, as the X server has it.
  Box FrameBox() {
    GdkRectangle frame{0, 0, 0, 0};
    gdk_window_get_frame_extents(gtk_widget_get_window(Form().Handle()), &frame);
    return BoxOf(frame);
  }

  // The window's own X window (menu bar, video area and strip), as GTK has laid it out.
  Box ClientBox() { return ScreenBoxOf(Form().Handle()); }

  // GTK has laid the window out for the size the X server has.
  bool AllocatedAsTheServerHasIt() {
    int width = 0;
    int height = 0;
    // A round trip: the X server's size, not GDK's.
    gdk_window_get_geometry(gtk_widget_get_window(Form().Handle()), nullptr, nullptr, &width, &height);
    return ClientBox().width == width && ClientBox().height == height;
  }

  Box WorkArea() {
    GdkDisplay* display = gdk_display_get_default();
    GdkRectangle area{0, 0, 0, 0};
    gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(display, gtk_widget_get_window(Form().Handle())),
                             &area);
    return BoxOf(area);
  }

  // The strip lies at the bottom of the window as the X server has it,
  // across it, and the video area fills what is above it.
  bool LaidOutForTheWindow() {
    const Box client = ClientBox();
    const Box strip = ScreenBoxOf(Form().Strip.Handle());
    const Box video = VideoBox();
    return AllocatedAsTheServerHasIt() && strip.height > 0 && strip.y + strip.height == client.y + client.height && strip.width == client.width &&
           video.y + video.height == strip.y && video.width == client.width;
  }

  std::string Layout() {
    std::ostringstream out;
    out << "frame " << FrameBox() << ", window " << ClientBox() << ", video " << VideoBox() << ", strip "
        << ScreenBoxOf(Form().Strip.Handle()) << ", work area " << WorkArea();
    return out.str();
  }

  bool managed_ = false;
};

TEST_F(WindowManagerTest, TallVideosKeepTheFrameAndTheStripOnTheScreen) {
  if (managed_) {
    // Openbox's frame: 1, 1, 20, 5.
    ASSERT_TRUE(PumpUntil([&] { return FrameBox().height > ClientBox().height; })) << Layout();
  }
  // 180x320 is sized as 360x640 is: both fill 640 wide, 1138 high unbounded.
  const struct {
    const char* clip;
    int width, height;
  } clips[] = {{"flv1_180x320.flv", 180, 320}, {"avc_audiofirst_181x321.f4v", 181, 321}};
  for (const auto& c : clips) {
    SCOPED_TRACE(c.clip);
    TPlayFormTestAccess::Open(Form(), gtktest::Media(c.clip));
    // The real player's identify run gave the size.
    ASSERT_EQ(Form().VideoWidth(), c.width);
    ASSERT_EQ(Form().VideoHeight(), c.height);
    // Settled: the window is as tall as the work area lets it be.
    const Box work = WorkArea();
    EXPECT_TRUE(PumpUntil([&] {
      return FrameBox().height >= work.height - 2 && Inside(FrameBox(), work) && LaidOutForTheWindow();
    })) << Layout();
    const Box video = VideoBox();
    EXPECT_NEAR(static_cast<double>(video.width) / video.height, static_cast<double>(c.width) / c.height,
                1.0 / video.height + 1.0 / video.width)
        << Layout();
    Form().StopMenuItem.Click();
  }
}

TEST_F(WindowManagerTest, FullScreenAndBackKeepsThePlaceAndTheSize) {
  GtkWidget* window = Form().Handle();
  Form().SetLeft(301);
  Form().SetTop(270);
  // Moved, and the window has heard where it is.
  ASSERT_TRUE(PumpUntil([&] {
    return FrameBox().x == 301 && FrameBox().y == 270 && Form().Left() == 301 && Form().Top() == 270;
  })) << Layout();
  const Box before = FrameBox();
  const Box client = ClientBox();
  tk::Screen& screen = tk::TheScreen();
  const Box desktop{screen.DesktopLeft(), screen.DesktopTop(), screen.DesktopWidth(), screen.DesktopHeight()};

  Form().FullscreenMenuItem.Click();
  if (managed_) {
    EXPECT_TRUE(PumpUntil([&] { return ManagerSaysFullScreen(); })) << "the window manager was not asked";
  }
  EXPECT_TRUE(PumpUntil([&] { return ScreenBoxOf(window) == desktop && VideoBox() == desktop; })) << Layout();

  ASSERT_TRUE(gtktest::TypeKey("Escape"));
  EXPECT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked() && !ManagerSaysFullScreen(); }));
  EXPECT_TRUE(PumpUntil([&] {
    return FrameBox() == before && ClientBox() == client && LaidOutForTheWindow();
  })) << Layout() << "; before: frame " << before << ", window " << client;
  EXPECT_EQ(VideoBox().width, 640);
  EXPECT_EQ(VideoBox().height, 360);
}

// The red-and-blue clip's picture inside the video area: where the colour
// begins and ends along the middle row and column.
struct Picture {
  int width = 0, height = 0;
};

bool Coloured(const gtktest::Rgb& c) { return c.r > 150 || c.b > 150; }

Picture PictureIn(const Box& area) {
  Picture picture;
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width, area.height);
  if (!shot) return picture;
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const int channels = gdk_pixbuf_get_n_channels(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  auto at = [&](int x, int y) {
    const guchar* p = pixels + y * stride + x * channels;
    return gtktest::Rgb{p[0], p[1], p[2]};
  };
  for (int x = 0; x < area.width; ++x) picture.width += Coloured(at(x, area.height / 2)) ? 1 : 0;
  for (int y = 0; y < area.height; ++y) picture.height += Coloured(at(area.width / 4, y)) ? 1 : 0;
  g_object_unref(shot);
  return picture;
}

TEST_F(WindowManagerTest, ASizeTheSystemGivesIsLaidOutAsItIs) {
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_red_blue_640x480.flv"));
  ASSERT_TRUE(PlayerProcess) << "the player did not start";
  ASSERT_TRUE(PumpUntil([&] { return VideoBox().width == 640 && VideoBox().height == 480; })) << Layout();
  const std::string id = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(Form().Handle())));

  // Resized from outside: a size set on the window, and (under the manager)
  // the window dragged larger with Alt and the right button, Openbox's way
  // of resizing. The manager keeps the size the drag ended on and refuses
  // the fit's; the size set it grants the fit. Either way the strip is
  // inside the window and the picture keeps its shape in the area above it.
  struct Change {
    const char* name;
    bool managedOnly;
    std::function<std::string()> command;
  };
  const Change changes[] = {
      {"the size set to 900x600", false, [&] { return "xdotool windowsize " + id + " 900 600"; }},
      {"dragged by +180,+120", true,
       [&] {
         const Box client = ClientBox();
         const int x = client.x + client.width - 20;
         const int y = client.y + client.height - 20;
         auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
         return "xdotool mousemove " + at(x, y) + " sleep 0.2 keydown alt mousedown 3 sleep 0.2 mousemove " +
                at(x + 90, y + 60) + " sleep 0.2 mousemove " + at(x + 180, y + 120) +
                " sleep 0.2 mouseup 3 keyup alt";
       }},
  };
  for (const Change& change : changes) {
    if (change.managedOnly && !managed_) continue;
    SCOPED_TRACE(change.name);
    const Box before = ClientBox();
    ASSERT_EQ(system(change.command().c_str()), 0);
    const bool settled = PumpUntil([&] {
      // The fit comes once the size stands still, and keeps the frame in the work area.
      if (ClientBox() == before || !LaidOutForTheWindow() || !Inside(FrameBox(), WorkArea())) return false;
      const Box video = VideoBox();
      const Picture picture = PictureIn(video);
      // The picture fills the area one way and keeps 4:3.
      return (std::abs(picture.width - video.width) <= 2 || std::abs(picture.height - video.height) <= 2) &&
             std::abs(picture.width * 3 - picture.height * 4) <= 12;
    });
    const Picture picture = PictureIn(VideoBox());
    EXPECT_TRUE(settled) << Layout() << "; picture " << picture.width << "x" << picture.height;
    EXPECT_TRUE(Inside(FrameBox(), WorkArea())) << Layout();
  }
}

}  // namespace
}  // namespace lumivo
