/*
 * Checks the arithmetic and the small state machines behind a playback strip: its texts, seek bar
 * ticks, layout, volume steps, slider positions and showing or hiding. The functions take plain
 * numbers and no window, so the tables can feed them NaN, infinities and the ends of the int
 * range. The layout tests share two helpers for what must hold at each width. The wheel and reveal
 * objects remember earlier calls, so their cases are sequences, each run on a new object.
 */
#include "PlaybackStrip.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace lumivo {
namespace {

// Seconds are cut, not rounded, so 59.9 still reads 0:59. The choice of hours is made for both
// sides together, which keeps the two halves in one format: 5 of 3723 seconds reads 0:00:05 /
// 1:02:03. An infinite position counts as 0, while a finite one too large to show stops at the
// cap.
TEST(PlaybackTimeText, MinutesUntilAnHourThenHours) {
  const struct {
    double position, length;
    const wchar_t* text;
  } cases[] = {
      {0, 55, L"0:00 / 0:55"},
      {59.9, 60, L"0:59 / 1:00"},
      {60, 3599.9, L"1:00 / 59:59"},
      {600, 599, L"10:00 / 9:59"},
      // Either side at an hour puts both in hours.
      {3599.9, 3600, L"0:59:59 / 1:00:00"},
      {5, 3723, L"0:00:05 / 1:02:03"},
      {3723, 60, L"1:02:03 / 0:01:00"},
      {36000, 36000.5, L"10:00:00 / 10:00:00"},
      // Length unknown: the position alone.
      {125.5, 0, L"2:05"},
      {125.5, -1, L"2:05"},
      {30, NAN, L"0:30"},
      {30, INFINITY, L"0:30"},
      {3723, 0, L"1:02:03"},
      {0, 0.5, L"0:00 / 0:00"},  // a known length under a second
      // Nonsense positions count as 0; huge values stop at 99999 hours.
      {NAN, 90, L"0:00 / 1:30"},
      {-5, 90, L"0:00 / 1:30"},
      {-INFINITY, 90, L"0:00 / 1:30"},
      {INFINITY, 90, L"0:00 / 1:30"},
      {1e300, 1e300, L"99999:59:59 / 99999:59:59"},
      {1e18, 0, L"99999:59:59"},
      {4294967296.0, 90, L"99999:59:59 / 0:01:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaybackTimeText(c.position, c.length), c.text) << c.position << " / " << c.length;
  }
  EXPECT_EQ(IdleTimeText(), L"0:00 / 0:00");
}

// The same time rules apply with "of" in place of the slash, and an unknown length again leaves
// the position alone. A negative volume reads 0%.
TEST(PlaybackValueText, SpokenPositionAndVolume) {
  const struct {
    double position, length;
    const wchar_t* text;
  } cases[] = {
      {23.9, 60, L"0:23 of 1:00"},
      {0, 0, L"0:00"},  // nothing known yet
      {125, 0, L"2:05"},
      {5, 3723, L"0:00:05 of 1:02:03"},
      {NAN, 90, L"0:00 of 1:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PositionValueText(c.position, c.length), c.text) << c.position << " of " << c.length;
  }
  EXPECT_EQ(VolumeValueText(35), L"35%");
  EXPECT_EQ(VolumeValueText(100), L"100%");
  EXPECT_EQ(VolumeValueText(0), L"0%");
  EXPECT_EQ(VolumeValueText(-3), L"0%");
}

// A tick is a tenth of a second and halves round up: 0.25 s is 2.5 ticks and gives 3. Ticks stop
// at 1000000000, which 1e8 seconds just reaches, so the result fits in an int.
TEST(PlaybackBarTicks, TenthsRoundedAndBounded) {
  const struct {
    double seconds;
    int ticks;
  } cases[] = {
      {0, 0},           {12.34, 123},          {0.25, 3},       {1.25, 13},
      {0.04, 0},        {-1, 0},               {-0.0, 0},       {NAN, 0},
      {-INFINITY, 0},   {INFINITY, 1000000000}, {1e30, 1000000000}, {1e8, 1000000000},
      {99999999.9, 999999999},
  };
  for (const auto& c : cases) EXPECT_EQ(SecondsToBarTicks(c.seconds), c.ticks) << c.seconds;

  EXPECT_DOUBLE_EQ(BarTicksToSeconds(123), 12.3);
  EXPECT_DOUBLE_EQ(BarTicksToSeconds(0), 0);
  EXPECT_DOUBLE_EQ(BarTicksToSeconds(-5), 0);
  // The way back has no such cap: INT_MAX ticks still give their full value in seconds.
  EXPECT_DOUBLE_EQ(BarTicksToSeconds(INT_MAX), 214748364.7);
  // The bar hands back the tick it was given.
  for (int ticks : {0, 1, 9, 10, 599, 36000, 86399999, 999999999}) {
    // Tenths are mostly inexact in binary, so this holds only because the conversion rounds;
    // cutting could lose a tick and make the bar creep backwards.
    EXPECT_EQ(SecondsToBarTicks(BarTicksToSeconds(ticks)), ticks);
  }
}

// The scale is dpi / 96, rounded to the nearest: 10 at 72 dpi is 7.5 and gives 8. A dpi of 0 or
// less leaves the value as it is, and a result too large for an int stops at INT_MAX.
TEST(PlaybackStripDpi, ScalesToNearest) {
  const struct {
    int value, dpi, scaled;
  } cases[] = {
      {32, 96, 32}, {32, 144, 48}, {32, 192, 64}, {72, 120, 90}, {4, 120, 5},
      {1, 144, 2},  // 1.5 rounds up
      {10, 72, 8},  {0, 144, 0},   {-4, 144, -6}, {32, 0, 32},   {32, -1, 32},
      {INT_MAX, 192, INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
  EXPECT_EQ(StripHeight(96), 32);
  EXPECT_EQ(StripHeight(144), 48);
}

// The boxes come in their order on screen, which ExpectInOrder relies on as it walks from left to
// right.
std::vector<StripBox> Boxes(const StripLayout& l) { return {l.play, l.seek, l.time, l.mute, l.volume}; }

// Left to right, a gap apart, within the strip's height and vertically
// centred; while the seek bar has any width, the last ends a margin short of
// the strip's right edge.
void ExpectInOrder(const StripLayout& layout, int dpi, int width) {
  const int margin = ScaleForDpi(4, dpi);
  int left = margin;
  for (const StripBox& box : Boxes(layout)) {
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, margin);
    // Equal margins above and below centre the box; at 96 dpi that is 4 + 24 + 4 = 32.
    EXPECT_EQ(box.top + box.height + margin, StripHeight(dpi));
    left = box.left + box.width + margin;
  }
  // After the loop, left is the last box's right edge plus a margin. With no seek bar left to
  // shrink, the boxes may run past the strip's edge, so the width is not compared.
  if (layout.seek.width > 0) EXPECT_EQ(left, width);
}

TEST(PlaybackStripLayout, ControlsAtTheirWidthsSeekTakesTheRest) {
  const StripLayout at96 = LayOutStrip(800, 96, 70);
  ExpectInOrder(at96, 96, 800);
  EXPECT_EQ(at96.play.width, 72);
  EXPECT_EQ(at96.time.width, 82);
  EXPECT_EQ(at96.mute.width, 60);
  EXPECT_EQ(at96.volume.width, 100);
  EXPECT_EQ(at96.play.height, 24);
  EXPECT_EQ(at96.volume.left + at96.volume.width, 800 - 4);  // the seek bar took all that was left
  // Six margins, one at each end and four between the boxes, leave 800 - 24 - 314 = 462. The time
  // box's 82 is the measured text of 70 plus 12 of padding.
  EXPECT_EQ(at96.seek.width, 800 - 4 * 6 - 72 - 82 - 60 - 100);

  // At 144 dpi everything is half as large again, the measured text included.
  const StripLayout at144 = LayOutStrip(1200, 144, 105);
  ExpectInOrder(at144, 144, 1200);
  const std::vector<StripBox> small = Boxes(at96), large = Boxes(at144);
  for (size_t i = 0; i < small.size(); ++i) {
    SCOPED_TRACE(i);
    // Cross-multiplying checks the ratio of 3 to 2 in whole numbers, with no division to hide an
    // error of one pixel.
    EXPECT_EQ(large[i].left * 2, small[i].left * 3);
    EXPECT_EQ(large[i].top * 2, small[i].top * 3);
    EXPECT_EQ(large[i].width * 2, small[i].width * 3);
    EXPECT_EQ(large[i].height * 2, small[i].height * 3);
  }
}

TEST(PlaybackStripLayout, NarrowStripShrinksOnlyTheSeekBar) {
  const StripLayout wide = LayOutStrip(800, 96, 70);
  const int fixed = 800 - wide.seek.width;  // all but the seek bar
  // The widths go just above, onto and just below the point where the seek bar vanishes, then on
  // to zero and negative, where its width must stay 0.
  for (int width : {fixed + 1, fixed, fixed - 1, 100, 0, -50}) {
    SCOPED_TRACE(width);
    const StripLayout layout = LayOutStrip(width, 96, 70);
    ExpectInOrder(layout, 96, width);
    EXPECT_EQ(layout.seek.width, width > fixed ? width - fixed : 0);
    EXPECT_EQ(layout.play.width, wide.play.width);
    EXPECT_EQ(layout.time.width, wide.time.width);
    EXPECT_EQ(layout.mute.width, wide.mute.width);
    EXPECT_EQ(layout.volume.width, wide.volume.width);
  }
  // No measured text: the time box is its padding.
  EXPECT_EQ(LayOutStrip(800, 96, -10).time.width, 12);
}

// A step is 5 percent and the result is a whole number. The limits apply after the step: an
// infinite volume one step down is 100, not 95. NaN counts as 0, so two steps up give 10, and step
// counts at the ends of int must not overflow when multiplied.
TEST(PlaybackStripVolume, StepsOfFiveWithinRange) {
  const struct {
    double current;
    int steps, volume;
  } cases[] = {
      {50, 1, 55},      {50, -1, 45},     {97, 1, 100},       {3, -1, 0},        {90.909088, 1, 96},
      {90.5, 0, 91},    {0, 20, 100},     {100, -20, 0},      {NAN, 2, 10},      {INFINITY, -1, 100},
      {-INFINITY, 1, 0}, {50, INT_MAX, 100}, {50, INT_MIN, 0}, {1e300, INT_MIN, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SteppedVolume(c.current, c.steps), c.volume) << c.current << " by " << c.steps;
  }
}

// A notch is 120 units. What is left over waits for the next turn: 130 gives one notch and keeps
// 10, so 110 more gives another. A change of direction drops it: after 100, the turns -30 and -100
// add up to -130 and give -1, where a kept 100 would have left only -30.
TEST(PlaybackStripWheel, WholeNotchesRestKeptUntilTurnedBack) {
  const struct {
    const char* name;
    std::vector<int> deltas, notches;
  } cases[] = {
      {"one notch", {120}, {1}},
      {"two down at once", {-240}, {-2}},
      {"fine wheel", {40, 40, 40, 40}, {0, 0, 1, 0}},
      {"rest carried", {130, 110}, {1, 1}},
      {"no delta keeps the rest", {60, 0, 60}, {0, 0, 1}},
      {"turned back drops the rest", {100, -30, -100}, {0, 0, -1}},
      {"back and forth", {60, -60, 60, -60}, {0, 0, 0, 0}},
      {"extremes", {INT_MAX, INT_MIN}, {INT_MAX / 120, INT_MIN / 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WheelNotches wheel;
    std::vector<int> got;
    for (int delta : c.deltas) got.push_back(wheel.Add(delta));
    EXPECT_EQ(got, c.notches);
  }
}

// The thumb's centre can only travel from half a thumb inside the left end to half a thumb inside
// the right, and that stretch maps onto the range. At x 21 it has gone 1 of 80 pixels, so 1000 /
// 80 = 12.5 gives 13. Points outside are held to the ends, and a negative thumb counts as 0. With
// the whole int range, distance times range passes what a signed 64-bit integer holds.
TEST(PlaybackStripTrack, ThumbCentreToPosition) {
  const struct {
    int x, left, right, thumb, minPos, maxPos, position;
  } cases[] = {
      // The centre travels from 20 to 100.
      {20, 10, 110, 20, 0, 1000, 0},
      {100, 10, 110, 20, 0, 1000, 1000},
      {60, 10, 110, 20, 0, 1000, 500},
      {21, 10, 110, 20, 0, 1000, 13},  // 12.5 rounds up
      {0, 10, 110, 20, 0, 1000, 0},
      {500, 10, 110, 20, 0, 1000, 1000},
      {60, 10, 110, 20, -50, 50, 0},
      {60, 10, 110, 21, 0, 80, 40},  // an odd thumb: half of it is 10
      {60, 10, 110, 0, 0, 100, 50},
      {60, 10, 110, -20, 0, 100, 50},
      // No room to travel, or no range: the first position.
      {15, 10, 30, 20, 0, 1000, 0},
      {15, 10, 29, 20, 5, 1000, 5},
      {60, 10, 110, 20, 7, 7, 7},
      {60, 10, 110, 20, 9, 3, 9},
      // Whole int ranges do not overflow.
      {INT_MAX / 2, INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX, INT_MAX / 2},
      {INT_MAX - 1, 0, INT_MAX, 0, INT_MIN, INT_MAX, INT_MAX - 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrackPositionAt(c.x, c.left, c.right, c.thumb, c.minPos, c.maxPos), c.position)
        << "x " << c.x << " in " << c.left << ".." << c.right << " thumb " << c.thumb << " range " << c.minPos
        << ".." << c.maxPos;
  }
}

// The countdown starts at the first update away from the bottom, and later updates away do not
// extend it. It ends exactly at the delay: still shown one millisecond earlier, hidden on it. When
// the clock goes back from 6000 to 100, counting starts again at 100; an unsigned difference would
// wrap to a huge number and hide the strip at once.
TEST(PlaybackStripReveal, ShowsAtOnceHidesTwoSecondsAfterLeaving) {
  constexpr uint64_t kHide = StripReveal::kHideAfterMs;
  struct Step {
    bool atBottom;
    uint64_t now;
    bool shown;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"away stays hidden", {{false, 0, false}, {false, 5000, false}}},
      {"shows at once", {{true, 100, true}, {true, 100000, true}}},
      {"hides after the delay", {{true, 100, true}, {false, 200, true}, {false, 200 + kHide - 1, true},
                                 {false, 200 + kHide, false}, {false, 9000, false}}},
      {"coming back cancels", {{true, 0, true}, {false, 1000, true}, {true, 2500, true}, {false, 2600, true},
                               {false, 2600 + kHide - 1, true}, {false, 2600 + kHide, false}}},
      {"leaving time is the first update away", {{true, 0, true}, {false, 1000, true}, {false, 1500, true},
                                                 {false, 1000 + kHide, false}}},
      {"clock back restarts the countdown", {{true, 5000, true}, {false, 6000, true}, {false, 100, true},
                                             {false, 100 + kHide - 1, true}, {false, 100 + kHide, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StripReveal reveal;
    for (const Step& step : c.steps) {
      EXPECT_EQ(reveal.Update(step.atBottom, step.now), step.shown) << "at " << step.now;
      // Shown must agree with what the last Update returned, without moving the state on.
      EXPECT_EQ(reveal.Shown(), step.shown);
    }
  }
}

TEST(PlaybackStripReveal, ResetHidesAtOnce) {
  // Reset is tried both while the strip is held open and while the countdown runs, since a start
  // time left behind could affect the next updates.
  for (bool counting : {false, true}) {
    SCOPED_TRACE(counting);
    StripReveal reveal;
    reveal.Update(true, 0);
    if (counting) reveal.Update(false, 10);
    reveal.Reset();
    EXPECT_FALSE(reveal.Shown());
    // An update away from the bottom must not bring the strip back, but the next one at the bottom
    // shows it again as usual.
    EXPECT_FALSE(reveal.Update(false, 11));
    EXPECT_TRUE(reveal.Update(true, 12));
  }
}

}  // namespace
}  // namespace lumivo
