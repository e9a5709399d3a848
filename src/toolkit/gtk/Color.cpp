#include "Color.h"

namespace tk {

Color ColorToRGB(Color c) {
  // GTK themes have no system colour table: the button face is a light grey.
  if (IsSystemColor(c)) return 0xF0F0F0;
  return c & 0xFFFFFF;
}

}  // namespace tk
