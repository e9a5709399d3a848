// The X11 side of GDK, kept apart: Xlib's macros (None, Status) would
// clash with the program's own names (toolkit-internal).
#pragma once
#include <gtk/gtk.h>

#include "Geometry.h"

namespace tk {

// A window manager that keeps a full-screen state; without one, a window
// covers the screen by its size alone.
bool ManagerHasFullScreen(GtkWidget* window);

// Lent: another process draws into the widget's window (XWindowOf), and
// the widget paints nothing there until ReclaimXWindow.
bool WidgetIsLent(GtkWidget* widget);

// The window manager's frame around a shown top-level window, as the
// manager has written it on the window (_NET_FRAME_EXTENTS), read from the
// X server; none without a manager.
lumivo::FrameExtents ManagerFrame(GtkWidget* window);

// The top-level window's own size as the X server has it now; false when
// it has no X window.
bool ServerSize(GtkWidget* window, int& width, int& height);

}  // namespace tk
