/*
 * Checks the pixel arithmetic that keeps a video window in its video's shape and on the screen.
 * AspectFit names one side and its new length, and the resize event repeats it until nothing
 * changes, so results must hold still under a further run. SizeForVideo chooses a client size for
 * a new video, and PlaceVideoWindow takes that size and finds a place for it, shrinking it where
 * the frame would not fit the work area. FitResize does the fitting for sizes set later. Tables
 * pin single results, while the sweeps check over many sizes that windows stay inside, in shape
 * and settled.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>

namespace lumivo {
namespace {

// The last two rows lie a hair off a half: 2.5 goes to 2, but just above it gives 3, and 3.5 would
// go to 4, but just below it gives 3. Where long double is wider than double, narrowing the value
// first would lose that hair and give the wrong neighbour.
TEST(RoundHalfEven, NearestWithHalvesToEven) {
  const struct {
    long double in;
    int32_t out;
  } cases[] = {
      {112.5L, 112}, {103.5L, 104}, {0.5L, 0},     {1.5L, 2},       {2.5L, 2},
      {-0.5L, 0},    {-1.5L, -2},   {-2.5L, -2},   {393.75L, 394},  {184.888L, 185},
      {1137.78L, 1138}, {0.0L, 0},  {-3.25L, -3},  {-3.75L, -4},
      {2.5L + 4 * LDBL_EPSILON, 3}, {3.5L - 4 * LDBL_EPSILON, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.in));
    EXPECT_EQ(RoundHalfEven(c.in), c.out);
  }
}

// A plain conversion of a value outside the integer's range is undefined in C++, so the limits
// have to be applied before it.
TEST(RoundHalfEven, SaturatesOutsideInt32) {
  EXPECT_EQ(RoundHalfEven(1e20L), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundHalfEven(-1e20L), std::numeric_limits<int32_t>::min());
}

// Each of the four sizes is zero once, and a video width and a client height are negative. None
// tells the caller to leave the window alone.
TEST(AspectFit, NeedsEverySizeAboveZero) {
  const int32_t sizes[][4] = {{0, 720, 640, 360},  {1280, 0, 640, 360}, {1280, 720, 0, 360},
                              {1280, 720, 640, 0}, {-1, 720, 640, 360}, {1280, 720, 640, -360}};
  for (const auto& s : sizes) {
    EXPECT_EQ(AspectFit(s[0], s[1], s[2], s[3]).side, FitSide::None);
  }
}

// The side that is short for the video's shape grows; the other is not cut. In 700x360 the height
// becomes 700 * 720 / 1280 = 393.75, so 394; in 600x360 the width becomes 360 * 1280 / 720 = 640.
// For the 600x700 video the exact height is 227.5, which would round to 228: the expected 227 pins
// the order of the operations.
TEST(AspectFit, OneRunPicksTheShortSide) {
  const struct {
    int32_t vw, vh, cw, ch;
    FitSide side;
    int32_t value;
  } cases[] = {
      {1280, 720, 640, 360, FitSide::Height, 360},  // equal ratios take the height branch
      {1280, 720, 700, 360, FitSide::Height, 394},
      {1280, 720, 184, 100, FitSide::Height, 104},
      {1280, 720, 184, 104, FitSide::Width, 185},
      {1280, 720, 600, 360, FitSide::Width, 640},
      // Quotient first in extended precision lands just below the half.
      {600, 700, 195, 100, FitSide::Height, 227},
      {700, 600, 100, 195, FitSide::Width, 227},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vw << 'x' << c.vh << " in " << c.cw << 'x' << c.ch);
    const FitChange change = AspectFit(c.vw, c.vh, c.cw, c.ch);
    EXPECT_EQ(change.side, c.side);
    EXPECT_EQ(change.value, c.value);
  }
}

struct Size {
  int32_t width;
  int32_t height;
};

// Applies the fit as the resize event does, until a run changes nothing.
Size FitUntilStable(Size video, Size client, int& changingRuns) {
  changingRuns = 0;
  for (int run = 0; run < 10; ++run) {
    const FitChange change = AspectFit(video.width, video.height, client.width, client.height);
    // None binds the height as well, but the next line returns before anything is written through
    // the reference.
    int32_t& side = change.side == FitSide::Width ? client.width : client.height;
    // A side that already has its value ends the loop without being counted, so the count holds
    // real changes only.
    if (change.side == FitSide::None || side == change.value) return client;
    side = change.value;
    ++changingRuns;
  }
  ADD_FAILURE() << "fit did not settle";
  return client;
}

// Rounding one side can leave the other a pixel short, which takes a second run. From 184x100 the
// height becomes 103.5, so 104; that asks for a width of 184.89, so 185; and 185 asks for 104.06,
// which is 104 again. That makes two changing runs.
TEST(AspectFit, RepeatedRunsSettle) {
  const struct {
    Size video, client, settled;
    int changingRuns;
  } cases[] = {
      {{1280, 720}, {640, 360}, {640, 360}, 0},
      {{1280, 720}, {700, 360}, {700, 394}, 1},
      {{1280, 720}, {200, 100}, {200, 112}, 1},
      {{1280, 720}, {184, 100}, {185, 104}, 2},
      {{1280, 720}, {600, 360}, {640, 360}, 1},
      {{1280, 720}, {640, 300}, {640, 360}, 1},
      {{640, 480}, {640, 360}, {640, 480}, 1},
      {{360, 640}, {640, 360}, {640, 1138}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.video.width << 'x' << c.video.height << " in "
                                      << c.client.width << 'x' << c.client.height);
    int runs = 0;
    const Size settled = FitUntilStable(c.video, c.client, runs);
    EXPECT_EQ(settled.width, c.settled.width);
    EXPECT_EQ(settled.height, c.settled.height);
    EXPECT_EQ(runs, c.changingRuns);
  }
}

// A 180x320 video is first raised to 640x360, and the fit then makes the height 640 * 320 / 180 =
// 1137.78, so 1138. The changed flag does not simply compare the result with the client size:
// without a border, 300x200 is raised to 640x360 and the flag stays false.
TEST(SizeForVideo, TakesTheVideoSizeRaisesItToTheMinimumThenFits) {
  const struct {
    const char* name;
    int32_t videoWidth, videoHeight, clientWidth, clientHeight;
    bool bordered;
    int32_t width, height;
    bool changed;
  } cases[] = {
      {"4:3 below the minimum", 320, 240, 640, 360, true, 640, 480, true},
      {"the size already there", 640, 360, 640, 360, true, 640, 360, false},
      {"16:9 above the minimum", 1280, 720, 640, 480, true, 1280, 720, true},
      {"portrait: the fit makes it taller", 180, 320, 640, 360, true, 640, 1138, true},
      {"width only differs", 800, 360, 640, 360, true, 800, 360, true},
      {"no border: video size ignored", 320, 240, 1280, 1024, false, 1280, 1024, false},
      {"no border: minimums still apply", 320, 240, 300, 200, false, 640, 360, false},
      {"no height: no fit, width taken", 800, 0, 640, 360, true, 800, 360, true},
      {"negative sizes pass the minimums only", -5, -5, 700, 400, true, 700, 400, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoClientSize size = SizeForVideo(c.videoWidth, c.videoHeight, c.clientWidth, c.clientHeight, c.bordered);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.changed, c.changed);
  }
}

// Wine's frame around the client area: 4 a side, caption and menu bar 38.
constexpr int32_t kFrameWidth = 8;
constexpr int32_t kFrameHeight = 46;

// A changed size that fits is centred with its frame: 640x480 is 648x526 outside, so left is (1280
// - 648) / 2 = 316 and top is (1024 - 526) / 2 = 249. An unchanged one keeps its corner unless it
// hangs over an edge. When shrinking, filling the room is not enough: of 1280 the frame leaves
// 1272, which gives a height of 715.5, so 716, and 716 asks for a width of 1273, one too many.
// Hence 1271x715. The 640x360 minimum gives way on a small screen.
TEST(PlaceVideoWindow, FitsTheWorkAreaInTheVideosShape) {
  const ScreenBox screen1280{0, 0, 1280, 1024};
  const ScreenBox screen800{0, 0, 800, 600};
  const ScreenBox screen600{0, 0, 600, 340};
  const struct {
    const char* name;
    int32_t videoWidth, videoHeight;
    VideoClientSize size;  // as SizeForVideo gives it
    int32_t left, top;     // the window's corner before
    ScreenBox desktop, work;
    VideoWindow window;
  } cases[] = {
      {"fits: centred on the desktop as before", 320, 240, {640, 480, true}, 7, 9, screen1280, screen1280,
       {316, 249, 640, 480}},
      {"fits unchanged: stays where it is", 640, 360, {640, 360, false}, 37, 41, screen1280, screen1280,
       {37, 41, 640, 360}},
      {"fits unchanged: moved in over the top left", 640, 360, {640, 360, false}, -200, -50, screen1280, screen1280,
       {0, 0, 640, 360}},
      {"fits unchanged: moved in over the bottom right", 640, 360, {640, 360, false}, 1000, 900, screen1280,
       screen1280, {632, 618, 640, 360}},
      {"fits: the desktop's centre off this monitor", 320, 240, {640, 480, true}, 100, 100, {-1280, 0, 2560, 1024},
       screen1280, {0, 249, 640, 480}},
      {"the settled fit must fit, not the size given", 1280, 720, {1274, 720, true}, 0, 0, screen1280, screen1280,
       {0, 131, 1271, 715}},
      {"portrait taller than the screen", 360, 640, {640, 1138, true}, 316, -80, screen1280, screen1280,
       {361, 0, 550, 978}},
      {"16:9 wider than the screen", 1280, 720, {1280, 720, true}, -244, -83, screen800, screen800,
       {0, 54, 791, 445}},
      {"1080p: a settled pixel over is given back", 1920, 1080, {1920, 1080, true}, 0, 0, screen1280, screen1280,
       {0, 131, 1271, 715}},
      {"below the minimum, 4:3", 320, 240, {640, 480, true}, 0, 0, screen600, screen600, {100, 0, 392, 294}},
      {"below the minimum, portrait", 180, 320, {640, 1138, true}, 0, 0, screen600, screen600, {213, 0, 165, 294}},
      {"a work area below a top taskbar", 360, 640, {640, 1138, true}, 0, 0, screen1280, {0, 40, 1280, 984},
       {372, 40, 527, 937}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VideoWindow window = PlaceVideoWindow(c.videoWidth, c.videoHeight, c.size, kFrameWidth, kFrameHeight,
                                                c.left, c.top, c.desktop, c.work);
    EXPECT_EQ(window.left, c.window.left);
    EXPECT_EQ(window.top, c.window.top);
    EXPECT_EQ(window.clientWidth, c.window.clientWidth);
    EXPECT_EQ(window.clientHeight, c.window.clientHeight);
  }
}

// The sweep covers work areas both larger and smaller than the size SizeForVideo asks for, with
// landscape, portrait and odd-sized videos whose sides rarely divide evenly.
TEST(PlaceVideoWindow, ShrunkWindowsLieInsideAndTheFitLeavesThemBe) {
  const int32_t videos[][2] = {{1280, 720}, {360, 640}, {1920, 1080}, {180, 320}, {321, 179}, {181, 321}};
  for (const auto& video : videos) {
    for (int32_t workWidth = 200; workWidth <= 1400; workWidth += 37) {
      for (int32_t workHeight = 150; workHeight <= 1100; workHeight += 29) {
        SCOPED_TRACE(::testing::Message() << video[0] << 'x' << video[1] << " on " << workWidth << 'x' << workHeight);
        // An origin away from 0, 0 catches arithmetic that uses the area's width or height as if
        // it were its right or bottom edge.
        const ScreenBox work{10, 20, workWidth, workHeight};
        const VideoClientSize size = SizeForVideo(video[0], video[1], 640, 360, true);
        const VideoWindow w =
            PlaceVideoWindow(video[0], video[1], size, kFrameWidth, kFrameHeight, 0, 0, work, work);
        EXPECT_GE(w.left, work.left);
        EXPECT_GE(w.top, work.top);
        EXPECT_LE(w.left + w.clientWidth + kFrameWidth, work.left + work.width);
        EXPECT_LE(w.top + w.clientHeight + kFrameHeight, work.top + work.height);
        // As big as fits: one side within a pixel or two of the work area.
        EXPECT_TRUE(w.clientWidth + kFrameWidth >= work.width - 2 || w.clientHeight + kFrameHeight >= work.height - 2 ||
                    (w.clientWidth == size.width && w.clientHeight == size.height));
        const FitChange fit = AspectFit(video[0], video[1], w.clientWidth, w.clientHeight);
        // A further fit must return the length the side already has. Otherwise the next resize
        // event would grow the window past the edge again.
        EXPECT_EQ(fit.value, fit.side == FitSide::Width ? w.clientWidth : w.clientHeight);
        // The sweep runs through thousands of sizes, so it stops at the first bad one instead of
        // repeating the same failure.
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// The first two values add up to the frame's width and the last two to its height: 1 + 1 = 2 and
// 20 + 5 = 25. One bad value discards all four. The "too many" row passes a count of 5 with an
// array of 4, so the count must be checked before a fifth value is read.
TEST(FrameExtents, FourSensibleNumbersOrNoFrame) {
  const long openbox[] = {1, 1, 20, 5};
  const FrameExtents frame = FrameExtentsFromProperty(openbox, 4);
  EXPECT_EQ(frame, (FrameExtents{1, 1, 20, 5}));
  EXPECT_EQ(frame.Width(), 2);
  EXPECT_EQ(frame.Height(), 25);
  const long none[] = {0, 0, 0, 0};
  const long negative[] = {1, -1, 20, 5};
  const long huge[] = {1, 1, 20000, 5};
  const struct {
    const char* name;
    const long* values;
    size_t count;
  } broken[] = {{"no property", nullptr, 0}, {"too few", openbox, 3}, {"too many", openbox, 5},
                {"negative", negative, 4}, {"huge", huge, 4}, {"all zero", none, 4}};
  for (const auto& c : broken) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FrameExtentsFromProperty(c.values, c.count), FrameExtents{});
  }
}

// Openbox's frame (1, 1, 20, 5) around a menu bar of 25 and a strip of 36.
constexpr int32_t kManagedWidth = 2;
// The first 25 is the frame's own 20 above and 5 below, which makes 86 in all.
constexpr int32_t kManagedHeight = 25 + 25 + 36;

// Both videos come out of SizeForVideo taller than the screen. The 86 around the client area leave
// 914 of the 1000, so 360x640 becomes 514x914 and the frame touches both the top and the bottom
// edge.
TEST(PlaceVideoWindow, AManagersFrameStaysOnTheScreenToo) {
  const ScreenBox screen{0, 0, 1600, 1000};
  const int32_t videos[][2] = {{360, 640}, {181, 321}};
  for (const auto& video : videos) {
    SCOPED_TRACE(::testing::Message() << video[0] << 'x' << video[1]);
    const VideoClientSize size = SizeForVideo(video[0], video[1], 640, 360, true);
    const VideoWindow w =
        PlaceVideoWindow(video[0], video[1], size, kManagedWidth, kManagedHeight, 301, 270, screen, screen);
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.top + w.clientHeight + kManagedHeight, 1000) << "the frame's bottom edge on the screen's";
    // Whole pixels cannot hit the ratio exactly: 514 / 914 is 0.5624 against 0.5625.
    EXPECT_NEAR(static_cast<double>(w.clientWidth) / w.clientHeight, static_cast<double>(video[0]) / video[1], 0.002);
  }
}

// The corner moves just far enough to bring the far edge back. With the client at 1000x360 the
// height becomes 562.5, rounded to 562; with 86 around it that is 648, so a top of 500 becomes
// 1000 - 648 = 352. If the fitted size is too large for the work area, the largest that fits
// replaces it: 640x300 for a portrait video would need 1138, and gets 514x914. A work area of zero
// size means unknown, and then nothing is limited or moved.
TEST(FitResize, FitsInsideTheWorkAreaFrameIncluded) {
  const ScreenBox screen{0, 0, 1600, 1000};
  const struct {
    const char* name;
    int32_t videoWidth, videoHeight, width, height, left, top;
    ScreenBox work;
    ResizeFit fit;
  } cases[] = {
      {"fits: one run of the fit, nothing moves", 1280, 720, 700, 360, 50, 60, screen,
       {true, 700, 394, false, 50, 60}},
      {"already in shape: nothing", 1280, 720, 640, 360, 50, 60, screen, {false, 640, 360, false, 50, 60}},
      {"grown past the bottom: moved up the least way", 1280, 720, 1000, 360, 50, 500, screen,
       {true, 1000, 562, true, 50, 352}},
      {"grown past the right: moved left", 360, 640, 400, 900, 1400, 0, screen, {true, 506, 900, true, 1092, 0}},
      {"portrait too tall for the screen: the largest that fits", 360, 640, 640, 300, 0, 0, screen,
       {true, 514, 914, false, 0, 0}},
      {"too tall, from low on the screen: moved to the top", 360, 640, 640, 300, 0, 400, screen,
       {true, 514, 914, true, 0, 0}},
      {"a work area below a top panel", 360, 640, 640, 300, 0, 30, {0, 30, 1600, 970},
       {true, 497, 884, false, 0, 30}},
      {"put partly off the screen by the user: stays", 1280, 720, 300, 100, -150, 10, screen,
       {true, 300, 169, false, -150, 10}},
      {"no work area known: the plain fit", 360, 640, 640, 300, 0, 0, {0, 0, 0, 0},
       {true, 640, 1138, false, 0, 0}},
      {"no video size: nothing", 0, 0, 640, 300, 0, 0, screen, {false, 640, 300, false, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResizeFit fit = FitResize(c.videoWidth, c.videoHeight, c.width, c.height, kManagedWidth, kManagedHeight,
                                    c.left, c.top, c.work);
    EXPECT_EQ(fit.resize, c.fit.resize);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
    EXPECT_EQ(fit.move, c.fit.move);
    EXPECT_EQ(fit.left, c.fit.left);
    EXPECT_EQ(fit.top, c.fit.top);
  }
}

// Starts at the work area's top left corner with sizes from far too small to far larger than the
// area, and follows each one until FitResize asks for nothing more.
TEST(FitResize, AnySizeEndsInsideAndInShapeAndStaysThere) {
  const ScreenBox work{0, 30, 1024, 738};
  const int32_t videos[][2] = {{1280, 720}, {360, 640}, {181, 321}, {321, 179}};
  for (const auto& video : videos) {
    for (int32_t width = 50; width <= 2000; width += 97) {
      for (int32_t height = 40; height <= 1600; height += 83) {
        SCOPED_TRACE(::testing::Message() << video[0] << 'x' << video[1] << " from " << width << 'x' << height);
        // The runs the resize event makes, each on the size the last one set.
        int32_t w = width, h = height, left = 0, top = 30;
        int runs = 0;
        // The condition both makes the next run and tests it, so the body sees only runs that ask
        // for a new size.
        for (ResizeFit fit; (fit = FitResize(video[0], video[1], w, h, kManagedWidth, kManagedHeight, left, top,
                                             work)).resize;) {
          // At most three changing runs are allowed; the bound also ends the loop if two sizes
          // keep producing each other.
          ASSERT_LT(++runs, 4) << "the fit does not settle";
          w = fit.width;
          h = fit.height;
          left = fit.left;
          top = fit.top;
        }
        const bool fitted = w + kManagedWidth <= work.width && h + kManagedHeight <= work.height;
        if (width + kManagedWidth <= work.width && height + kManagedHeight <= work.height) {
          // A window that fitted before the change may not leave the work area.
          EXPECT_TRUE(fitted) << w << 'x' << h;
        }
        // A start larger than the area may end larger too, so the vertical position is checked
        // only for sizes that fit.
        if (fitted) {
          EXPECT_GE(top, work.top);
          EXPECT_LE(top + h + kManagedHeight, work.top + work.height);
        }
        // A pixel of rounding weighs more in a small window, so the tolerance follows the shorter
        // side: 0.04 at 50 pixels, 0.004 at 500.
        EXPECT_NEAR(static_cast<double>(w) / h, static_cast<double>(video[0]) / video[1], 2.0 / std::min(w, h));
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// A window manager may refuse a size, and the same request would then come up again from the same
// starting size. MayAsk answers true once for such a pair of sizes and false for its repeats.
TEST(RefitMemory, TheSameRequestFromTheSameSizeIsMadeOnce) {
  RefitMemory memory;
  EXPECT_TRUE(memory.MayAsk(900, 564, 900, 671));
  // The manager kept 900 by 564 and said so: not again.
  EXPECT_FALSE(memory.MayAsk(900, 564, 900, 671));
  EXPECT_FALSE(memory.MayAsk(900, 564, 900, 671));
  // The user's next size is a new request.
  EXPECT_TRUE(memory.MayAsk(950, 564, 950, 708));
  // Only the latest request is remembered: with 950 asked in between, the first one counts as new
  // again.
  EXPECT_TRUE(memory.MayAsk(900, 564, 900, 671));
  // A new video starts afresh.
  memory.Forget();
  EXPECT_TRUE(memory.MayAsk(900, 564, 900, 671));
}

// Halving each extent by itself drops both remainders: 1921 / 2 - 657 / 2 is 960 - 328 = 632. A
// window larger than the desktop would start before the origin, as 250 - 328 = -78 does, and is
// held at the origin.
TEST(Centring, FirstShowDividesEachExtentAndClampsToOrigin) {
  const int32_t cases[][4] = {
      // origin, desktop extent, outer extent, expected
      {0, 1920, 656, 632},
      {0, 1921, 657, 632},
      {-1280, 3200, 657, -8},
      {0, 500, 656, 0},
      {-100, 300, 700, -100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentreOnFirstShow(c[0], c[1], c[2]), c[3]) << c[0] << ' ' << c[1] << ' ' << c[2];
  }
}

// Here the difference is halved, which can land a pixel away from the first-show result: -1280 +
// (3200 - 657) / 2 is -9, not -8. Division toward zero makes -157 / 2 equal -78, where rounding
// down would give -79. The negative results stand, so a caller that needs the window on the screen
// has to move it in itself.
TEST(Centring, ForVideoDividesTheDifferenceTowardZeroWithoutClamp) {
  const int32_t cases[][4] = {
      {0, 1920, 656, 632},
      {-1280, 3200, 657, -9},
      {0, 500, 657, -78},
      {0, 1024, 1138, -57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentreForVideo(c[0], c[1], c[2]), c[3]) << c[0] << ' ' << c[1] << ' ' << c[2];
  }
}

}  // namespace
}  // namespace lumivo
