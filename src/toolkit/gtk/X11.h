// The X11 side of GDK, kept apart: Xlib's macros (None, Status) would
// clash with the program's own names (toolkit-internal).
#pragma once
#include <gtk/gtk.h>

namespace tk {

// A window manager that keeps a full-screen state; without one, a window
// covers the screen by its size alone.
bool ManagerHasFullScreen(GtkWidget* window);

// Lent: another process draws into the widget's window (XWindowOf), and
// the widget paints nothing there until ReclaimXWindow.
bool WidgetIsLent(GtkWidget* widget);

}  // namespace tk
