// The strip under the video: Play/Pause, the seek bar, the time, mute and
// the volume. Its texts, layout and input arithmetic. Portable.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

// "0:00 / 0:00", before anything plays.
std::wstring IdleTimeText();
// "m:ss / m:ss", or "h:mm:ss / h:mm:ss" when either is an hour or more.
// A length not above 0 is unknown: the position alone. Seconds are
// floored; negative or not finite counts as 0, and above 99999 hours as that.
std::wstring PlaybackTimeText(double position, double length);
// The seek bar's value as a screen reader says it: "0:23 of 1:00"; the
// clock as PlaybackTimeText's, the position alone while the length is unknown.
std::wstring PositionValueText(double position, double length);
// The volume slider's value: "35%".
std::wstring VolumeValueText(int volume);

// The seek bar counts tenths of a second.
inline constexpr int kBarTicksPerSecond = 10;
// Rounded; NaN or negative is 0; at most 1'000'000'000.
int SecondsToBarTicks(double seconds);
double BarTicksToSeconds(int ticks);  // negative is 0

// A size at 96 dpi scaled to dpi, rounded to nearest; dpi <= 0 counts as 96.
int ScaleForDpi(int value, int dpi);
int StripHeight(int dpi);

struct StripBox {
  int left = 0, top = 0, width = 0, height = 0;
};
struct StripLayout {
  StripBox play, seek, time, mute, volume;
};
// The controls from left to right, relative to the strip's top-left corner.
// The seek bar takes what the others leave, down to 0 wide; past that the
// others keep their widths and run off the right edge. timeTextWidth: the
// widest time text in pixels at dpi.
StripLayout LayOutStrip(int width, int dpi, int timeTextWidth);

// An arrow on the focused seek bar moves as far as the player's own arrow
// keys (Forward, Backward) do.
inline constexpr int kSeekStepSeconds = 10;

// Volume keys and wheel notches move the volume by this much.
inline constexpr int kVolumeStep = 5;
// round(current) + steps * kVolumeStep, within 0..100; NaN counts as 0.
int SteppedVolume(double current, int steps);

// Mouse wheel deltas to whole notches (120 each; high-resolution wheels send
// less at a time).
class WheelNotches {
 public:
  // Notches complete now, up positive. The rest is kept for the next delta
  // in the same direction; a change of direction drops it.
  int Add(int delta);

 private:
  int rest_ = 0;
};

// The trackbar position whose thumb centre is at x. The thumb's centre
// travels from channelLeft + thumbWidth / 2 to channelRight - thumbWidth / 2;
// rounded, within minPos..maxPos; minPos when there is no room to travel.
int TrackPositionAt(int x, int channelLeft, int channelRight, int thumbWidth, int minPos, int maxPos);

// Full screen: the strip shows while the pointer is on the strip's rows at
// the bottom edge and hides kHideAfterMs after it leaves them.
class StripReveal {
 public:
  static constexpr uint64_t kHideAfterMs = 2000;
  // Whether the strip shows now.
  bool Update(bool pointerAtBottom, uint64_t nowMs);
  bool Shown() const { return shown_; }
  // Hidden, no countdown.
  void Reset() { *this = StripReveal(); }

 private:
  bool shown_ = false;
  bool leaving_ = false;
  uint64_t leftAt_ = 0;
};

}  // namespace lumivo
