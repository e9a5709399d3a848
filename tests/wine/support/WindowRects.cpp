/*
 * Turns system rectangles, given as edges, into a position and size, and looks up the window,
 * screen and resource facts the tests need.
 */
#include "WindowRects.h"

namespace winetest {

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << "{" << b.left << "," << b.top << " " << b.width << "x" << b.height << "}";
}

Bounds OuterBounds(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Bounds ClientBounds(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Bounds ChildBounds(HWND child) {
  RECT r{};
  // A window that is gone gives all zeros.
  if (!GetWindowRect(child, &r)) return Bounds{};
  // Both corners are mapped from the screen in one call: a child at 110,220 in a parent whose
  // client area starts at 100,200 ends at 10,20.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

HWND VideoAreaOf(HWND form) { return FindWindowExW(form, nullptr, L"LumivoPanel", L"Video"); }

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  // 0 means that no screen context was to be had.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

bool HasManifestResource() {
  return FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;  // RT_MANIFEST
}

}  // namespace winetest
