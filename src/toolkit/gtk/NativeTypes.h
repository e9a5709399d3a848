// Native handle types without pulling gtk.h into every header.
#pragma once
#include <cstdint>

typedef struct _GtkWidget GtkWidget;
using NativeWindow = GtkWidget*;
using NativeMenu = GtkWidget*;

namespace tk {

// The X window a widget draws into, made native on first use (the player
// draws into it with -wid); 0 when the widget has none yet. From then on
// the widget leaves the window's pixels to the other process.
uint64_t XWindowOf(NativeWindow widget);
// The widget paints its window itself again.
void ReclaimXWindow(NativeWindow widget);

}  // namespace tk
