// Full screen under a window manager (the test runs it inside one): the
// manager's own full-screen state, above its panels, and back on Escape.
#include <gtk/gtk.h>

#include "GtkFixture.h"
#include "Screen.h"

namespace lumivo {
namespace {

using gtktest::Box;
using gtktest::PumpUntil;
using gtktest::ScreenBoxOf;

class WindowManagerTest : public PlayFormTest {
 protected:
  bool ManagerSaysFullScreen() {
    GdkWindow* window = gtk_widget_get_window(Form().Handle());
    return window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  }
};

TEST_F(WindowManagerTest, FullScreenIsTheManagersStateAndEscapeLeavesIt) {
  // The window manager frames the window: what it shows is still ours.
  GtkWidget* window = Form().Handle();
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(window); }));
  const Box before = ScreenBoxOf(window);
  tk::Screen& screen = tk::TheScreen();
  const Box desktop{screen.DesktopLeft(), screen.DesktopTop(), screen.DesktopWidth(), screen.DesktopHeight()};

  Form().FullscreenMenuItem.Click();
  EXPECT_TRUE(PumpUntil([&] { return ManagerSaysFullScreen(); })) << "the window manager was not asked";
  EXPECT_TRUE(PumpUntil([&] { return ScreenBoxOf(window) == desktop && VideoBox() == desktop; }))
      << "window " << ScreenBoxOf(window) << " video " << VideoBox() << " screen " << desktop;

  ASSERT_TRUE(gtktest::TypeKey("Escape"));
  EXPECT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked() && !ManagerSaysFullScreen(); }));
  EXPECT_TRUE(PumpUntil([&] {
    return ScreenBoxOf(window).width == before.width && ScreenBoxOf(window).height == before.height;
  })) << ScreenBoxOf(window) << " after " << before;
  EXPECT_TRUE(PumpUntil([&] { return VideoBox().width == 640 && VideoBox().height == 360; })) << VideoBox();
}

}  // namespace
}  // namespace lumivo
