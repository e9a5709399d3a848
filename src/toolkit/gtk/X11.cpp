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
