// What a form keeps beside its GtkWindow (toolkit-internal).
#pragma once
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "Geometry.h"

namespace tk {

class Form;

struct Form::Parts {
  GtkWidget* box = nullptr;      // the menu bar over the client area
  GtkWidget* client = nullptr;   // GtkLayout: controls sit at pixel positions
  GtkWidget* menubar = nullptr;  // the attached menu bar, if any
  int menuHeight = 0;
  // The size and place last asked for or last told by the system: GTK
  // moves and sizes windows later, the form's getters answer now.
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  // Sizes we asked for that the system has not answered yet, oldest first:
  // an answer to an older one is overtaken and changes nothing.
  std::vector<std::pair<int, int>> asked;
  // Reads the size back from the X server should no answer come.
  guint checkSource = 0;
  // The window manager's frame, as last read while the window had it.
  lumivo::FrameExtents frame;
  // The manager holds the window full screen (asked, or not yet given back):
  // it places the window itself, and the outer bounds set meanwhile wait in
  // held* for the window's return.
  bool managerFullScreen = false;
  int heldLeft = 0;
  int heldTop = 0;
  int heldWidth = 0;
  int heldHeight = 0;
  guint postedSource = 0;
  guint afterPaintSource = 0;
  bool drawn = false;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  // Pointer presses for clicks: a double click's second press does not count.
  bool pressed = false;
  bool doublePress = false;
};

// The form whose window a widget lies in; null for none.
Form* FormOfWidget(GtkWidget* widget);
// The GtkLayout a child control goes into: a form's client area, or a panel.
GtkWidget* LayoutForParent(GtkWidget* parent);
// Paints the whole of what cr covers in one colour (system colours resolved).
void FillWithColor(cairo_t* cr, Color color);
// Text for GTK: valid UTF-8, without the carriage returns of Windows' line ends.
std::string GtkText(const std::wstring& text);

}  // namespace tk
