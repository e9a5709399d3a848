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

// First-show centring: origin + extent div 2 - outer div 2, raised to origin.
int32_t CentreOnFirstShow(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

// Centring after a video resize: origin + (extent - outer) / 2, truncating.
int32_t CentreForVideo(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

}  // namespace lumivo
