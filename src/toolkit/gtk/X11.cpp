#include "X11.h"

#include <gdk/gdkx.h>

#include "NativeTypes.h"

namespace tk {

bool ManagerHasFullScreen(GtkWidget* window) {
  GdkScreen* screen = gtk_widget_get_screen(window);
  return GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
}

namespace {

constexpr char kLentKey[] = "tk-lent";

void LendWidget(GtkWidget* widget, bool lent) {
  g_object_set_data(G_OBJECT(widget), kLentKey, lent ? GINT_TO_POINTER(1) : nullptr);
}

GdkWindow* DrawnWindowOf(NativeWindow widget) {
  return GTK_IS_LAYOUT(widget) ? gtk_layout_get_bin_window(GTK_LAYOUT(widget)) : gtk_widget_get_window(widget);
}

}  // namespace

bool WidgetIsLent(GtkWidget* widget) { return g_object_get_data(G_OBJECT(widget), kLentKey) != nullptr; }

lumivo::FrameExtents ManagerFrame(GtkWidget* window) {
  GdkWindow* own = window && gtk_widget_get_realized(window) ? gtk_widget_get_window(window) : nullptr;
  if (!own || !GDK_IS_X11_WINDOW(own)) return {};
  GdkAtom type = nullptr;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  const GdkAtom cardinal = gdk_atom_intern_static_string("CARDINAL");
  lumivo::FrameExtents frame;
  // A round trip to the X server; 32-bit numbers come back as longs, as Xlib gives them.
  if (gdk_property_get(own, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"), cardinal, 0, 4 * sizeof(long),
                       FALSE, &type, &format, &length, &data) &&
      type == cardinal && format == 32) {
    frame = lumivo::FrameExtentsFromProperty(reinterpret_cast<const long*>(data), length / sizeof(long));
  }
  g_free(data);
  return frame;
}

bool ServerSize(GtkWidget* window, int& width, int& height) {
  GdkWindow* own = window && gtk_widget_get_realized(window) ? gtk_widget_get_window(window) : nullptr;
  if (!own || !GDK_IS_X11_WINDOW(own)) return false;
  // For a top-level window GDK asks the X server (XGetGeometry).
  gdk_window_get_geometry(own, nullptr, nullptr, &width, &height);
  return width > 0 && height > 0;
}

uint64_t XWindowOf(NativeWindow widget) {
  if (!widget) return 0;
  gtk_widget_realize(widget);
  GdkWindow* window = DrawnWindowOf(widget);
  if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
  // Another process draws into it: it must be a real X window of its own.
  if (!gdk_window_ensure_native(window)) return 0;
  // Its pixels are the other's now. GTK's paint, or the X server's own
  // clearing on a resize or an expose, would wipe a picture that a paused
  // player draws only once.
  LendWidget(widget, true);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(widget, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gdk_window_set_background_pattern(window, nullptr);
  return static_cast<uint64_t>(GDK_WINDOW_XID(window));
}

void ReclaimXWindow(NativeWindow widget) {
  if (!widget || !WidgetIsLent(widget)) return;
  LendWidget(widget, false);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_widget_set_double_buffered(widget, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_queue_draw(widget);
}

}  // namespace tk
