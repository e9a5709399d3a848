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

bool HasManifestResource() {
  return FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr;  // RT_MANIFEST
}

}  // namespace winetest
