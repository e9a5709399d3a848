/*
 * Does the arithmetic of the playback strip: its time and volume texts, the seek bar's ticks, the
 * boxes' places at a given DPI, volume and wheel steps, and when the strip shows. The free
 * functions keep no state. WheelNotches and StripReveal carry some from call to call, so they must
 * be fed events in the order they happen. Layout and track sums run in 64 bits, so large int
 * arguments cannot overflow them.
 */
#include "PlaybackStrip.h"

#include <climits>
#include <cmath>

#include "DecimalText.h"

namespace lumivo {

namespace {

// The clock stops at 99999:59:59, which also keeps the cast in ClockSeconds within uint32_t.
constexpr uint32_t kMaxClockSeconds = 99999u * 3600 + 3599;
constexpr int kMaxBarTicks = 1'000'000'000;

// Whole seconds for the clock.
uint32_t ClockSeconds(double seconds) {
  if (!std::isfinite(seconds) || !(seconds > 0)) return 0;
  if (seconds >= kMaxClockSeconds) return kMaxClockSeconds;
  return static_cast<uint32_t>(seconds);  // floors: positive
}

void AppendTwoDigits(std::wstring& text, uint32_t value) {
  text += static_cast<wchar_t>(L'0' + value / 10);
  text += static_cast<wchar_t>(L'0' + value % 10);
}

// 3675 s with hours gives "1:01:15"; 75 s without gives "1:15", its minutes not padded.
void AppendClock(std::wstring& text, uint32_t seconds, bool hours) {
  if (hours) {
    text += DecimalText(seconds / 3600);
    text += L':';
    AppendTwoDigits(text, seconds / 60 % 60);
  } else {
    text += DecimalText(seconds / 60);
  }
  text += L':';
  AppendTwoDigits(text, seconds % 60);
}

int ClampToInt(int64_t value) {
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The clock of position, and of length after between when it is known.
std::wstring TimeText(double position, double length, const wchar_t* between) {
  const uint32_t at = ClockSeconds(position);
  // Not finite counts as 0, which is unknown.
  const bool lengthKnown = std::isfinite(length) && length > 0;
  const uint32_t total = ClockSeconds(length);
  // Either time reaching an hour puts hours on both: 75 s of 3675 s reads "0:01:15 / 1:01:15".
  const bool hours = at >= 3600 || (lengthKnown && total >= 3600);
  std::wstring text;
  AppendClock(text, at, hours);
  if (lengthKnown) {
    text += between;
    AppendClock(text, total, hours);
  }
  return text;
}

}  // namespace

std::wstring IdleTimeText() { return L"0:00 / 0:00"; }

std::wstring PlaybackTimeText(double position, double length) { return TimeText(position, length, L" / "); }

std::wstring PositionValueText(double position, double length) { return TimeText(position, length, L" of "); }

std::wstring VolumeValueText(int volume) {
  return DecimalText(volume < 0 ? 0u : static_cast<uint32_t>(volume)) + L"%";
}

int SecondsToBarTicks(double seconds) {
  // Written as a negated test so that NaN ends here too, instead of reaching the cast.
  if (!(seconds > 0)) return 0;
  const double ticks = std::floor(seconds * kBarTicksPerSecond + 0.5);
  // Compared while still a double, so a huge or infinite value never reaches the cast to int.
  return ticks >= kMaxBarTicks ? kMaxBarTicks : static_cast<int>(ticks);
}

double BarTicksToSeconds(int ticks) {
  return ticks > 0 ? static_cast<double>(ticks) / kBarTicksPerSecond : 0;
}

int ScaleForDpi(int value, int dpi) {
  if (dpi <= 0) dpi = 96;
  const int64_t scaled = int64_t{value} * dpi;
  // Rounds to nearest, halves away from zero, alike for both signs: 5 at 144 DPI is 720, and (720
  // + 48) / 96 gives 8; -5 gives -8.
  return ClampToInt(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

int StripHeight(int dpi) { return ScaleForDpi(32, dpi); }

StripLayout LayOutStrip(int width, int dpi, int timeTextWidth) {
  const int margin = ScaleForDpi(4, dpi);
  const int gap = margin;
  const int height = StripHeight(dpi) - 2 * margin;
  StripLayout layout;
  StripBox* const order[] = {&layout.play, &layout.seek, &layout.time, &layout.mute, &layout.volume};
  for (StripBox* box : order) {
    box->top = margin;
    box->height = height;
  }
  layout.play.width = ScaleForDpi(72, dpi);
  layout.time.width = ClampToInt(int64_t{timeTextWidth > 0 ? timeTextWidth : 0} + ScaleForDpi(12, dpi));
  layout.mute.width = ScaleForDpi(60, dpi);
  layout.volume.width = ScaleForDpi(100, dpi);
  const int64_t others = int64_t{layout.play.width} + layout.time.width + layout.mute.width + layout.volume.width;
  // The seek bar takes what the other boxes leave. At 96 DPI, width 800 and time text 80, they
  // take 72 + 92 + 60 + 100 = 324, the margins 8 and the gaps 16, so 452 remain.
  const int64_t seek = int64_t{width} - others - 2 * margin - 4 * gap;
  layout.seek.width = seek > 0 ? ClampToInt(seek) : 0;
  // Each box starts where the one before it ends, so all widths must be set by now. When the strip
  // is too narrow, seek has width 0 and the boxes after it run past the right margin.
  int left = margin;
  for (StripBox* box : order) {
    box->left = left;
    left = ClampToInt(int64_t{left} + box->width + gap);
  }
  return layout;
}

int SteppedVolume(double current, int steps) {
  // NaN would slip through the bounds below, as both comparisons are false, and reach the integer
  // cast.
  if (std::isnan(current)) current = 0;
  // Far enough out that any step count still ends up clamped the same way.
  const double bounded = current < -1e12 ? -1e12 : current > 1e12 ? 1e12 : current;
  const int64_t volume = static_cast<int64_t>(std::floor(bounded + 0.5)) + int64_t{steps} * kVolumeStep;
  return volume < 0 ? 0 : volume > 100 ? 100 : static_cast<int>(volume);
}

int WheelNotches::Add(int delta) {
  constexpr int kNotch = 120;
  // Turning back drops the part-notch already gathered: 100 and then -120 gives -1, where keeping
  // the 100 would give 0.
  if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
  const int64_t total = int64_t{rest_} + delta;
  // Deltas of 50, 50 and 50 return 0, 0 and 1, and leave 30 for the next call.
  const int64_t notches = total / kNotch;  // toward zero, so the rest keeps the sign
  rest_ = static_cast<int>(total - notches * kNotch);
  return static_cast<int>(notches);
}

int TrackPositionAt(int x, int channelLeft, int channelRight, int thumbWidth, int minPos, int maxPos) {
  // The thumb's centre cannot come nearer to a channel end than half its width. With channel 0 to
  // 110, thumb 10 and positions 0 to 100, the centre runs from 5 to 105, and x = 30 gives 25.
  const int64_t half = thumbWidth > 0 ? thumbWidth / 2 : 0;
  const int64_t from = int64_t{channelLeft} + half;
  const int64_t to = int64_t{channelRight} - half;
  // No room for the thumb or no range of positions; this also keeps the division below from
  // dividing by zero.
  if (to <= from || maxPos <= minPos) return minPos;
  if (x <= from) return minPos;
  if (x >= to) return maxPos;
  const double range = static_cast<double>(int64_t{maxPos} - minPos);
  const double offset = std::floor(static_cast<double>(x - from) * range / static_cast<double>(to - from) + 0.5);
  const int64_t position = int64_t{minPos} + static_cast<int64_t>(offset);
  return position > maxPos ? maxPos : static_cast<int>(position);
}

// Hiding happens only inside a call, so calls must go on after the pointer has left. The first one
// away just notes the time; a later one, at least kHideAfterMs after it, hides the strip. A return
// before then cancels the countdown.
bool StripReveal::Update(bool pointerAtBottom, uint64_t nowMs) {
  if (pointerAtBottom) {
    shown_ = true;
    leaving_ = false;
  } else if (shown_) {
    // A clock that went back restarts the countdown rather than stretching it.
    if (!leaving_ || nowMs < leftAt_) {
      leaving_ = true;
      leftAt_ = nowMs;
    } else if (nowMs - leftAt_ >= kHideAfterMs) {
      shown_ = false;
      leaving_ = false;
    }
  }
  return shown_;
}

}  // namespace lumivo
