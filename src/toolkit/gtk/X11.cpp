#include "X11.h"

#include <gdk/gdkx.h>

#include "NativeTypes.h"

namespace tk {

bool ManagerHasFullScreen(GtkWidget* window) {
  GdkScreen* screen = gtk_widget_get_screen(window);
  return GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
}

uint64_t XWindowOf(NativeWindow widget) {
  if (!widget) return 0;
  gtk_widget_realize(widget);
  GdkWindow* window = GTK_IS_LAYOUT(widget) ? gtk_layout_get_bin_window(GTK_LAYOUT(widget)) : gtk_widget_get_window(widget);
  if (!window || !GDK_IS_X11_WINDOW(window)) return 0;
  // Another process draws into it: it must be a real X window of its own.
  if (!gdk_window_ensure_native(window)) return 0;
  return static_cast<uint64_t>(GDK_WINDOW_XID(window));
}

}  // namespace tk
