/*
 * Works out window sizes and positions as plain numbers, for a caller to apply. AspectFit is the
 * core: it sets one side from the other, and the rest repeat it, bound it or place its result. An
 * open goes through SizeForVideo and then PlaceVideoWindow, which settles the size, shrinks it to
 * the work area if need be and picks the corner. A later resize goes through FitResize, and
 * RefitMemory keeps the same request from being made twice in a row.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumivo {

int32_t RoundHalfEven(long double value) {
  constexpr long double kMin = std::numeric_limits<int32_t>::min();
  constexpr long double kMax = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  // Explicit ties-to-even, independent of the FPU rounding mode.
  long double whole = std::floor(value);
  // From 0 up to 1 for negative values too: -2.5 has floor -3 and fraction 0.5, and as -3 is odd
  // it goes up to -2.
  const long double fraction = value - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += 1.0L;
  if (whole <= kMin) return std::numeric_limits<int32_t>::min();
  if (whole >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

// The side that is too short for the video's shape is set and the other kept, so the area grows:
// 1920 by 1080 in 800 by 600 gives width 1067, and 640 by 480 in 1000 by 600 gives height 750.
FitChange AspectFit(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight) {
  FitChange change;
  if (videoWidth <= 0 || videoHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return change;
  const long double videoRatio = static_cast<long double>(videoWidth) / videoHeight;
  const long double clientRatio = static_cast<long double>(clientWidth) / clientHeight;
  // The quotient is formed first and then multiplied; the order shows in the rounding.
  if (videoRatio > clientRatio) {
    change.side = FitSide::Width;
    change.value = RoundHalfEven(clientHeight * videoRatio);
  } else {
    const long double inverse = static_cast<long double>(videoHeight) / videoWidth;
    change.side = FitSide::Height;
    change.value = RoundHalfEven(clientWidth * inverse);
  }
  return change;
}

VideoClientSize SizeForVideo(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight,
                             bool bordered) {
  VideoClientSize size{clientWidth, clientHeight, false};
  if (videoWidth > 0 && bordered && size.width != videoWidth) {
    size.width = videoWidth;
    size.changed = true;
  }
  if (videoHeight > 0 && bordered && size.height != videoHeight) {
    size.height = videoHeight;
    size.changed = true;
  }
  // After changed is set, so raising a small video does not count as a change. 320 by 240 becomes
  // 640 by 360 here, and the fit then makes it 640 by 480.
  size.width = std::max<int32_t>(size.width, 640);
  size.height = std::max<int32_t>(size.height, 360);
  if (bordered) {
    const FitChange fit = AspectFit(videoWidth, videoHeight, size.width, size.height);
    if (fit.side == FitSide::Width) size.width = fit.value;
    if (fit.side == FitSide::Height) size.height = fit.value;
  }
  return size;
}

namespace {

// The aspect fit's runs as the resize event makes them, each resize raising
// the next, until one changes nothing.
void SettleFit(int32_t videoWidth, int32_t videoHeight, int32_t& width, int32_t& height) {
  // Rounding one side can make the other the one to set in the next run: 999 by 500 for a 1920 by
  // 1080 video gets height 562, then width 999, which it has already, and stops. Eight runs bound
  // the loop should the sizes not settle.
  for (int run = 0; run < 8; ++run) {
    const FitChange fit = AspectFit(videoWidth, videoHeight, width, height);
    if (fit.side == FitSide::None) return;
    int32_t& side = fit.side == FitSide::Width ? width : height;
    if (side == fit.value) return;
    side = fit.value;
  }
}

// The largest client area of the video's shape, settled, within the box.
void ShrinkToBox(int32_t videoWidth, int32_t videoHeight, int32_t boxWidth, int32_t boxHeight, int32_t& width,
                 int32_t& height) {
  width = std::min(width, boxWidth);
  height = std::min(height, boxHeight);
  if (videoWidth <= 0 || videoHeight <= 0) return;
  // The side the shape meets first takes the box's extent. A settled fit can
  // come out a pixel over; then the extent gives that pixel back.
  const bool widthBound =
      static_cast<int64_t>(videoWidth) * boxHeight >= static_cast<int64_t>(videoHeight) * boxWidth;
  const long double ratio = widthBound ? static_cast<long double>(videoHeight) / videoWidth
                                       : static_cast<long double>(videoWidth) / videoHeight;
  int32_t& along = widthBound ? width : height;
  int32_t& across = widthBound ? height : width;
  int32_t extent = widthBound ? boxWidth : boxHeight;
  for (int attempt = 0; attempt < 8 && extent > 0; ++attempt, --extent) {
    along = extent;
    // At least 1, as AspectFit does nothing for a side of 0. In a box of 1000 by 900 a 1920 by
    // 1080 video is bound by the width and gets 1000 by 562.
    across = std::max<int32_t>(1, RoundHalfEven(extent * ratio));
    SettleFit(videoWidth, videoHeight, width, height);
    if (width <= boxWidth && height <= boxHeight) return;
  }
  // For extreme shapes no attempt may fit; the box then wins over the shape.
  width = std::min(width, boxWidth);
  height = std::min(height, boxHeight);
}

// The least move that brings [at, at + extent) inside the area's span.
int32_t MoveInside(int32_t at, int32_t extent, int32_t areaOrigin, int32_t areaExtent) {
  return std::max(areaOrigin, std::min(at, areaOrigin + areaExtent - extent));
}

}  // namespace

VideoWindow PlaceVideoWindow(int32_t videoWidth, int32_t videoHeight, const VideoClientSize& size,
                             int32_t frameWidth, int32_t frameHeight, int32_t left, int32_t top,
                             const ScreenBox& desktop, const ScreenBox& workArea) {
  VideoWindow window{left, top, size.width, size.height};
  // SizeForVideo made one run of the fit, which need not be the settled size.
  SettleFit(videoWidth, videoHeight, window.clientWidth, window.clientHeight);
  // At least 1, so that a frame larger than the work area still leaves a box to fit into.
  const int32_t boxWidth = std::max<int32_t>(1, workArea.width - frameWidth);
  const int32_t boxHeight = std::max<int32_t>(1, workArea.height - frameHeight);
  if (window.clientWidth <= boxWidth && window.clientHeight <= boxHeight) {
    const int32_t outerWidth = window.clientWidth + frameWidth;
    const int32_t outerHeight = window.clientHeight + frameHeight;
    if (size.changed) {
      window.left = CentreForVideo(desktop.left, desktop.width, outerWidth);
      window.top = CentreForVideo(desktop.top, desktop.height, outerHeight);
    }
    window.left = MoveInside(window.left, outerWidth, workArea.left, workArea.width);
    window.top = MoveInside(window.top, outerHeight, workArea.top, workArea.height);
    return window;
  }
  ShrinkToBox(videoWidth, videoHeight, boxWidth, boxHeight, window.clientWidth, window.clientHeight);
  window.left = CentreForVideo(workArea.left, workArea.width, window.clientWidth + frameWidth);
  window.top = CentreForVideo(workArea.top, workArea.height, window.clientHeight + frameHeight);
  return window;
}

FrameExtents FrameExtentsFromProperty(const long* values, size_t count) {
  constexpr long kMost = 10000;
  if (!values || count != 4) return FrameExtents{};
  for (size_t i = 0; i < count; ++i) {
    if (values[i] < 0 || values[i] > kMost) return FrameExtents{};
  }
  return FrameExtents{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
                      static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3])};
}

namespace {

// Back into [areaOrigin, areaOrigin + areaExtent) when the change pushed the
// end further out than it was; a start the user put outside stays.
int32_t MoveBackIn(int32_t at, int32_t before, int32_t after, int32_t areaOrigin, int32_t areaExtent) {
  const int64_t areaEnd = static_cast<int64_t>(areaOrigin) + areaExtent;
  const int64_t end = static_cast<int64_t>(at) + after;
  if (after <= before || end <= areaEnd) return at;
  // With an area from 0 to 1920, a window at 1200 that grows from 600 to 800 would end at 2000 and
  // moves to 1120.
  return std::max(areaOrigin, std::min(at, static_cast<int32_t>(areaEnd - after)));
}

}  // namespace

ResizeFit FitResize(int32_t videoWidth, int32_t videoHeight, int32_t width, int32_t height, int32_t frameWidth,
                    int32_t frameHeight, int32_t left, int32_t top, const ScreenBox& workArea) {
  ResizeFit fit{false, width, height, false, left, top};
  const FitChange change = AspectFit(videoWidth, videoHeight, width, height);
  if (change.side == FitSide::None) return fit;
  if (change.side == FitSide::Width) fit.width = change.value;
  if (change.side == FitSide::Height) fit.height = change.value;
  const int32_t boxWidth = std::max<int32_t>(1, workArea.width - frameWidth);
  const int32_t boxHeight = std::max<int32_t>(1, workArea.height - frameHeight);
  // A work area of nothing (no monitor known) sets no bound.
  const bool bounded = workArea.width > 0 && workArea.height > 0;
  if (bounded && (fit.width > boxWidth || fit.height > boxHeight)) {
    SettleFit(videoWidth, videoHeight, fit.width, fit.height);
    ShrinkToBox(videoWidth, videoHeight, boxWidth, boxHeight, fit.width, fit.height);
  }
  // Compared with the size passed in: a fit that changes nothing asks for no resize, which ends
  // the chain of resize events.
  fit.resize = fit.width != width || fit.height != height;
  if (!fit.resize || !bounded) return fit;
  fit.left = MoveBackIn(left, width + frameWidth, fit.width + frameWidth, workArea.left, workArea.width);
  fit.top = MoveBackIn(top, height + frameHeight, fit.height + frameHeight, workArea.top, workArea.height);
  fit.move = fit.left != left || fit.top != top;
  return fit;
}

// A refusal leaves the memory as it is, so further reports of the same size are refused too. After
// asking for 1067 by 600 from 800 by 600, the same request is held back until one of the four
// numbers differs or Forget is called.
bool RefitMemory::MayAsk(int32_t nowWidth, int32_t nowHeight, int32_t wantedWidth, int32_t wantedHeight) {
  if (asked_ && nowWidth == fromWidth_ && nowHeight == fromHeight_ && wantedWidth == wantedWidth_ &&
      wantedHeight == wantedHeight_) {
    return false;
  }
  asked_ = true;
  fromWidth_ = nowWidth;
  fromHeight_ = nowHeight;
  wantedWidth_ = wantedWidth;
  wantedHeight_ = wantedHeight;
  return true;
}

int32_t CentreOnFirstShow(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent) {
  // The halves are cut separately here: 1920 and 801 give 960 - 400 = 560, where CentreForVideo
  // gives 559.
  return std::max(deskOrigin, deskOrigin + deskExtent / 2 - outerExtent / 2);
}

int32_t CentreForVideo(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent) {
  // May lie before the origin when outerExtent is the larger; PlaceVideoWindow moves the result
  // inside or has fitted the size first.
  return deskOrigin + (deskExtent - outerExtent) / 2;
}

}  // namespace lumivo
