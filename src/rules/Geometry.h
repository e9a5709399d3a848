// Window arithmetic. Portable: no Windows calls.
#pragma once
#include <cstdint>

namespace lumivo {

// Nearest integer, halves to even (112.5 -> 112, 103.5 -> 104).
int32_t RoundHalfEven(long double value);

enum class FitSide { None, Width, Height };
struct FitChange {
  FitSide side = FitSide::None;
  int32_t value = 0;
};

// One run of the aspect fit on a client area (extended precision). Gives
// None when a size is not above 0; otherwise the side to set and its value
// (which may equal the current one).
FitChange AspectFit(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight);

// The open flow's sizing worked out before the window is touched, so that the
// window moves once: the client area takes the video's size where the
// window has a border, is raised to at least 640 by 360, and then gets one
// run of the aspect fit (with a border only). changed: the video's size
// differed from the client area's, and the open centres the window.
struct VideoClientSize {
  int32_t width = 0;
  int32_t height = 0;
  bool changed = false;
};
VideoClientSize SizeForVideo(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight,
                             bool bordered);

// A rectangle on the screen: its top-left corner and its extents.
struct ScreenBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Where the open puts a bordered window for a video, and its client size.
struct VideoWindow {
  int32_t left = 0;
  int32_t top = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
};

// The window for a video kept inside the work area of its monitor, frame
// included. size: what SizeForVideo gave; frameWidth, frameHeight: the outer
// extents less the client's; left, top: the window's corner now. The client
// size is the one the aspect fit settles on, so a resize changes nothing
// afterwards. When that fits, the window goes where the open has always put
// it (centred on the desktop when size.changed, else where it is), moved the
// least way into the work area should it leave it. When it does not fit, the
// client area shrinks to the largest of the video's shape that does (below
// 640 by 360 too), centred in the work area.
VideoWindow PlaceVideoWindow(int32_t videoWidth, int32_t videoHeight, const VideoClientSize& size,
                             int32_t frameWidth, int32_t frameHeight, int32_t left, int32_t top,
                             const ScreenBox& desktop, const ScreenBox& workArea);

// First-show centring: origin + extent div 2 - outer div 2, raised to origin.
int32_t CentreOnFirstShow(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

// Centring after a video resize: origin + (extent - outer) / 2, truncating.
int32_t CentreForVideo(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

}  // namespace lumivo
