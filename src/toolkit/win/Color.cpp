/*
 * Resolves system colours to their current RGB values.
 */
#include "Color.h"

#include <windows.h>

namespace tk {

Color ColorToRGB(Color c) {
  // The low byte is GetSysColor's index.
  if (IsSystemColor(c)) return static_cast<Color>(GetSysColor(static_cast<int>(c & 0xFFu)));
  return c;
}

}  // namespace tk
