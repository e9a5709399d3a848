// Window arithmetic. Portable: no Windows calls.
#pragma once
#include <cstddef>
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

// A window manager's frame around the client window, in pixels on each side
// (X's _NET_FRAME_EXTENTS); all 0 without a manager, where the client is the frame.
struct FrameExtents {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t Width() const { return left + right; }
  int32_t Height() const { return top + bottom; }
  bool operator==(const FrameExtents& o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
  }
};

// The property's numbers as the X server gives them (left, right, top,
// bottom). Anything but four numbers from 0 to 10000 is no frame: a broken
// property must not shrink the window to nothing.
FrameExtents FrameExtentsFromProperty(const long* values, size_t count);

// The aspect fit of a resize kept inside the work area, frame and strip
// included. width, height: the video area now; frameWidth, frameHeight:
// the window's outer extents less the video area's; left, top: the outer
// corner. One run of the fit, as the resize event makes them; when its
// result would not fit the work area, the largest area of the video's shape
// that does, settled. A window the change pushes out of the work area moves
// the least way back in; one the user put partly outside stays there.
struct ResizeFit {
  bool resize = false;  // the video area changes to width by height
  int32_t width = 0;
  int32_t height = 0;
  bool move = false;  // the outer corner moves to left, top
  int32_t left = 0;
  int32_t top = 0;
};
ResizeFit FitResize(int32_t videoWidth, int32_t videoHeight, int32_t width, int32_t height, int32_t frameWidth,
                    int32_t frameHeight, int32_t left, int32_t top, const ScreenBox& workArea);

// A window manager may keep the size the user gave and refuse the fit's
// request (it reports the old size back); asking again on every report
// would never end. Remembers the last request and the size it was asked
// from: the same request from the same size again means it was refused,
// and the window keeps the size it has.
class RefitMemory {
 public:
  // The fit would ask for wanted* while the video area is now*: true when
  // it may ask (and it is remembered as asked).
  bool MayAsk(int32_t nowWidth, int32_t nowHeight, int32_t wantedWidth, int32_t wantedHeight);
  // A new start: a new video, or back from full screen.
  void Forget() { asked_ = false; }

 private:
  bool asked_ = false;
  int32_t fromWidth_ = 0;
  int32_t fromHeight_ = 0;
  int32_t wantedWidth_ = 0;
  int32_t wantedHeight_ = 0;
};

// First-show centring: origin + extent div 2 - outer div 2, raised to origin.
int32_t CentreOnFirstShow(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

// Centring after a video resize: origin + (extent - outer) / 2, truncating.
int32_t CentreForVideo(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent);

}  // namespace lumivo
