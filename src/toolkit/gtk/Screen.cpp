/*
 * Measures the desktop as the box around the monitors GDK reports, and switches the pointer of the
 * program's top-level windows between default and waiting. No geometry is kept: each desktop
 * getter asks GDK anew.
 */
#include "Screen.h"

#include <gtk/gtk.h>

namespace tk {

namespace {

// The union of every monitor: the virtual screen.
GdkRectangle Desktop() {
  GdkRectangle all{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return all;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkRectangle one;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &one);
    // The first monitor replaces the zero rectangle: a union with that would stretch a desktop
    // starting at x 100 back to 0.
    if (i == 0) {
      all = one;
    } else {
      gdk_rectangle_union(&all, &one, &all);
    }
  }
  return all;
}

}  // namespace

int Screen::DesktopLeft() const { return Desktop().x; }
int Screen::DesktopTop() const { return Desktop().y; }
int Screen::DesktopWidth() const { return Desktop().width; }
int Screen::DesktopHeight() const { return Desktop().height; }

void Screen::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  GdkCursor* shape = cursor == Cursor::Default ? nullptr : gdk_cursor_new_from_name(display, "wait");
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at; at = at->next) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(at->data));
    // A window not yet realized has no GdkWindow and is passed over.
    if (window) gdk_window_set_cursor(window, shape);
  }
  g_list_free(windows);
  if (shape) g_object_unref(shape);
  gdk_display_flush(display);
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace tk
