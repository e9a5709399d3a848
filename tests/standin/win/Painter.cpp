/*
 * Paints one frame from the play state: PaintTarget picks and clips a device context, DrawBars and
 * DrawPanel fill a memory bitmap, and one BitBlt copies it to the window. No drawing state is kept
 * between calls, so the bar shift, the state text and the clock follow from the PlayState passed
 * in. The bars go first because the panel lies over them.
 */
#include "Painter.h"

#include <algorithm>

namespace standin {

namespace {

constexpr COLORREF kBars[] = {RGB(192, 192, 192), RGB(192, 192, 0), RGB(0, 192, 192), RGB(0, 192, 0),
                              RGB(192, 0, 192),   RGB(192, 0, 0),   RGB(0, 0, 192),   RGB(32, 32, 32)};
constexpr int kBarCount = sizeof kBars / sizeof kBars[0];
// Bars drift by one pixel per 25 ms of playback, so a pause freezes them.
constexpr uint64_t kMsPerPixel = 25;

void FillBox(HDC dc, const RECT& box, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &box, brush);
  DeleteObject(brush);
}

void DrawBars(HDC dc, int width, int height, uint64_t positionMs) {
  // Rounded up so that eight bars reach across the window: a width of 100 gives 13 each, 104 in
  // all.
  const int barWidth = std::max(1, (width + kBarCount - 1) / kBarCount);
  const uint64_t travelled = positionMs / kMsPerPixel;
  // At 1000 ms the bars have travelled 40 pixels; with 13-pixel bars that is a shift of 1 and 3
  // whole turns.
  const int shift = static_cast<int>(travelled % barWidth);
  const int turns = static_cast<int>((travelled / barWidth) % kBarCount);
  // Starts one bar to the left of the window, which fills the gap the shift opens at the left
  // edge.
  for (int k = -1; k <= kBarCount; ++k) {
    const RECT bar = {k * barWidth + shift, 0, (k + 1) * barWidth + shift, height};
    // C++ keeps the sign in %, so the count is added before the second one: k = -1 with 3 turns
    // gives -4, then index 4.
    FillBox(dc, bar, kBars[((k - turns) % kBarCount + kBarCount) % kBarCount]);
  }
}

void DrawPanel(HDC dc, int width, int height, const std::wstring& fileName, const PlayState& state) {
  const int lineHeight = std::clamp(height / 12, 12, 40);
  HFONT font = CreateFontW(-lineHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const std::string clock = ClockText(state.PositionMs());
  const std::wstring lines[] = {L"Lumivo test stand-in", fileName, state.Paused() ? L"PAUSED" : L"PLAYING",
                                std::wstring(clock.begin(), clock.end())};
  const int rows = sizeof lines / sizeof lines[0];
  // Each row takes one and a half line heights, plus half a line above and below: a line height of
  // 20 gives 120 + 20 = 140.
  const int panelHeight = rows * lineHeight * 3 / 2 + lineHeight;
  const int panelWidth = std::min(width, std::max(width * 3 / 4, lineHeight * 14));
  RECT panel = {(width - panelWidth) / 2, (height - panelHeight) / 2, 0, 0};
  panel.right = panel.left + panelWidth;
  panel.bottom = panel.top + panelHeight;
  FillBox(dc, panel, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  for (int i = 0; i < rows; ++i) {
    RECT row = {panel.left, panel.top + lineHeight / 2 + i * lineHeight * 3 / 2, panel.right, 0};
    row.bottom = row.top + lineHeight * 3 / 2;
    // DT_NOPREFIX keeps an & in a file name from being taken as an underline mark.
    DrawTextW(dc, lines[i].c_str(), -1, &row, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // The old font goes back first, as a font must not be deleted while it is selected.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

}  // namespace

bool PaintTarget(HWND target, const std::wstring& fileName, const PlayState& state, bool overChildren) {
  RECT client;
  if (!GetClientRect(target, &client) || client.right <= 0 || client.bottom <= 0) return false;
  const int width = client.right, height = client.bottom;
  // Wine shows only what is drawn on a top-level window of another process,
  // so a target inside one is drawn through its top-level window.
  HWND surface = target;
  POINT origin = {0, 0};
  if (overChildren) {
    if (HWND root = GetAncestor(target, GA_ROOT); root != nullptr && root != target) {
      MapWindowPoints(target, root, &origin, 1);
      surface = root;
    }
  }
  HDC dc = overChildren ? GetDCEx(surface, nullptr, DCX_CACHE) : GetDC(target);
  if (dc == nullptr) return false;
  if (surface != target) {
    // The origin moves before any clipping, because the clip rectangles here and below are
    // measured from it.
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    IntersectClipRect(dc, 0, 0, width, height);
    // What lies over the target (a strip over the video) stays in front,
    // as it does over a real player's window there.
    for (HWND above = GetWindow(target, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV)) {
      RECT box;
      if (!IsWindowVisible(above) || !GetWindowRect(above, &box)) continue;
      // The rectangle is passed as two points, turning screen coordinates into ones relative to
      // the target.
      MapWindowPoints(HWND_DESKTOP, target, reinterpret_cast<POINT*>(&box), 2);
      ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
    }
  }
  // Drawn off screen first so the picture never flickers.
  HDC memory = CreateCompatibleDC(dc);
  // Made from dc, because a new memory context holds a monochrome bitmap and one compatible with
  // it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  DrawBars(memory, width, height, state.PositionMs());
  DrawPanel(memory, width, height, fileName, state);
  const bool drawn = BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY) != 0;
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(surface, dc);
  return drawn;
}

}  // namespace standin
