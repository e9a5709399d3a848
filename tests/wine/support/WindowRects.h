// Window geometry as plain values that tests can compare and print.
#pragma once
#include <windows.h>

#include <ostream>

namespace winetest {

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Bounds& other) const {
    return left == other.left && top == other.top && width == other.width && height == other.height;
  }
  bool operator!=(const Bounds& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

// GetWindowRect, in screen coordinates.
Bounds OuterBounds(HWND hwnd);
// GetClientRect: left and top are 0.
Bounds ClientBounds(HWND hwnd);
// A child window's rectangle in its parent's client coordinates.
Bounds ChildBounds(HWND child);

// Lumivo's video area, the child of its main window that the player draws
// into (class "LumivoPanel", named "Video"); found from any process. Null
// when there is none.
HWND VideoAreaOf(HWND form);
// Dots per inch of the screen, as a program that knows its DPI reads it.
int ScreenDpi();

// The test program carries the application manifest (common controls 6).
bool HasManifestResource();

}  // namespace winetest
