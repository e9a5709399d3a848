// The window sized for a video stays on its screen; maximized, it fills the
// work area and an open leaves it so.
#include <windows.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "PlayFormFixture.h"
#include "StandInSupport.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using winetest::Bounds;

struct Video {
  int32_t width, height;
};

void PrintTo(const Video& video, std::ostream* out) { *out << video.width << 'x' << video.height; }

Bounds WorkAreaOf(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& r = info.rcWork;
  return Bounds{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool Inside(const Bounds& inner, const Bounds& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

// One side is the other one's rounding at the video's ratio.
bool HasTheVideosShape(const Bounds& area, Video video) {
  const double height = static_cast<double>(area.width) * video.height / video.width;
  const double width = static_cast<double>(area.height) * video.width / video.height;
  return std::fabs(area.height - height) <= 0.5 + 1e-9 || std::fabs(area.width - width) <= 0.5 + 1e-9;
}

class ScreenFitBase : public PlayFormTest {
 protected:
  void SetUp() override {
    PlayFormTest::SetUp();
    env_ = std::make_unique<ScopedEnv>(L"LUMIVO_STANDIN_LOG", temp_.File(L"player.log"));
  }
  void TearDown() override {
    TPlayFormTestAccess::Stop(Form());
    if (IsZoomed(Hwnd()) || IsIconic(Hwnd())) ShowWindow(Hwnd(), SW_RESTORE);
    PlayFormTest::TearDown();
    env_.reset();
  }
  void OpenVideo(Video video) {
    const std::wstring path = temp_.File(L"clip.flv");
    WriteScript(path, {"write ID_VIDEO_WIDTH=" + std::to_string(video.width) +
                       "\\nID_VIDEO_HEIGHT=" + std::to_string(video.height) + "\\n"});
    TPlayFormTestAccess::Open(Form(), path);
    ASSERT_EQ(Form().VideoWidth(), video.width);
    ASSERT_EQ(Form().VideoHeight(), video.height);
  }
  // Runs what is already queued for the window, ours and the system's: a
  // resize that would follow comes before this returns.
  void Settle() {
    bool ran = false;
    ASSERT_TRUE(Form().Post([&ran] { ran = true; }));
    ASSERT_TRUE(PumpUntil([&ran] { return ran; }, 10000));
  }
  void Maximize() {
    ShowWindow(Hwnd(), SW_MAXIMIZE);
    Settle();
    ASSERT_TRUE(IsZoomed(Hwnd()));
  }
  Bounds Outer() { return winetest::OuterBounds(Hwnd()); }
  Bounds Client() { return winetest::ClientBounds(Hwnd()); }
  Bounds Area() { return winetest::ChildBounds(Form().VideoArea.Handle()); }

  TempDir temp_;
  std::unique_ptr<ScopedEnv> env_;
};

// --- sizing for a video on screens of several sizes ---
//
// The Xvfb screen of the test run is 1280x1024; tests/wine/app/CMakeLists.txt
// runs these cases again inside Wine desktops of the other sizes.

enum class Outcome { Fits, Shrinks };

struct Row {
  int screenWidth, screenHeight;
  Video video;
  Outcome outcome;
  int videoWidth = 0, videoHeight = 0;  // Fits: the video area the open has always given
};

constexpr Video kVideos[] = {{320, 240}, {960, 540}, {1280, 720}, {360, 640}, {1920, 1080}, {180, 320}};

// 640x360 at least, in the video's shape, plus the strip and a frame of a few
// pixels: on 1280x1024 a 1280 wide video area no longer fits, nor does
// 640x1138 (portrait).
const Row kRows[] = {
    {1280, 1024, {320, 240}, Outcome::Fits, 640, 480},   {1280, 1024, {960, 540}, Outcome::Fits, 960, 540},
    {1280, 1024, {1280, 720}, Outcome::Shrinks},         {1280, 1024, {360, 640}, Outcome::Shrinks},
    {1280, 1024, {1920, 1080}, Outcome::Shrinks},        {1280, 1024, {180, 320}, Outcome::Shrinks},
    {800, 600, {320, 240}, Outcome::Fits, 640, 480},     {800, 600, {960, 540}, Outcome::Shrinks},
    {800, 600, {1280, 720}, Outcome::Shrinks},           {800, 600, {360, 640}, Outcome::Shrinks},
    {800, 600, {1920, 1080}, Outcome::Shrinks},          {800, 600, {180, 320}, Outcome::Shrinks},
    {640, 480, {320, 240}, Outcome::Shrinks},            {640, 480, {960, 540}, Outcome::Shrinks},
    {640, 480, {1280, 720}, Outcome::Shrinks},           {640, 480, {360, 640}, Outcome::Shrinks},
    {640, 480, {1920, 1080}, Outcome::Shrinks},          {640, 480, {180, 320}, Outcome::Shrinks},
    // Smaller than the least video area with its strip and frame: below 640x360.
    {600, 340, {320, 240}, Outcome::Shrinks},            {600, 340, {960, 540}, Outcome::Shrinks},
    {600, 340, {1280, 720}, Outcome::Shrinks},           {600, 340, {360, 640}, Outcome::Shrinks},
    {600, 340, {1920, 1080}, Outcome::Shrinks},          {600, 340, {180, 320}, Outcome::Shrinks},
};

class ScreenFitTest : public ScreenFitBase, public ::testing::WithParamInterface<Video> {};

TEST_P(ScreenFitTest, TheWindowSizedForTheVideoLiesInsideTheWorkArea) {
  const Video video = GetParam();
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const Row* row = nullptr;
  for (const Row& r : kRows) {
    if (r.screenWidth == screenWidth && r.screenHeight == screenHeight && r.video.width == video.width &&
        r.video.height == video.height) {
      row = &r;
    }
  }
  ASSERT_NE(row, nullptr) << "no row for a " << screenWidth << 'x' << screenHeight << " screen";

  OpenVideo(video);
  const Bounds work = WorkAreaOf(Hwnd());
  const Bounds outer = Outer();
  const Bounds client = Client();
  const Bounds area = Area();
  SCOPED_TRACE(::testing::Message() << "work area " << work << ", window " << outer << ", client " << client
                                    << ", video area " << area);
  EXPECT_TRUE(Inside(outer, work));
  EXPECT_TRUE(HasTheVideosShape(area, video));
  // Whatever the fit, the strip's rows come under the video area.
  EXPECT_EQ(area, (Bounds{0, 0, client.width, client.height - StripHeight(Form().Dpi())}));
  if (row->outcome == Outcome::Fits) {
    EXPECT_EQ(area.width, row->videoWidth);
    EXPECT_EQ(area.height, row->videoHeight);
    // Centred on the virtual screen, as the open has always done.
    EXPECT_EQ(outer.left,
              GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - outer.width) / 2);
    EXPECT_EQ(outer.top,
              GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - outer.height) / 2);
  } else {
    // Shrunk no further than the work area asks, but for rounding.
    EXPECT_TRUE(outer.width >= work.width - 2 || outer.height >= work.height - 2);
  }
}

INSTANTIATE_TEST_SUITE_P(VideoSizes, ScreenFitTest, ::testing::ValuesIn(kVideos),
                         [](const ::testing::TestParamInfo<Video>& info) {
                           return "v" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// --- maximized ---

using MaximizedTest = ScreenFitBase;

TEST_F(MaximizedTest, FillsTheWorkAreaWhateverTheVideo) {
  // Wine's maximized window with no video is the reference: the fit cannot
  // touch an idle window.
  Maximize();
  const Bounds maximized = Outer();
  const Bounds maximizedClient = Client();
  ShowWindow(Hwnd(), SW_RESTORE);
  Settle();
  ASSERT_FALSE(IsZoomed(Hwnd()));

  for (const Video video : {Video{1280, 720}, Video{640, 480}}) {
    SCOPED_TRACE(::testing::Message() << video.width << 'x' << video.height);
    OpenVideo(video);
    Maximize();
    EXPECT_EQ(Outer(), maximized);
    EXPECT_EQ(Client(), maximizedClient);
    const Bounds work = WorkAreaOf(Hwnd());
    POINT corner{0, 0};
    ClientToScreen(Hwnd(), &corner);
    EXPECT_TRUE(Inside(Bounds{corner.x, corner.y, maximizedClient.width, maximizedClient.height}, work));
    // Still so once everything the maximize queued has run.
    Settle();
    EXPECT_TRUE(IsZoomed(Hwnd()));
    EXPECT_EQ(Outer(), maximized);
    ShowWindow(Hwnd(), SW_RESTORE);
    Settle();
    TPlayFormTestAccess::Stop(Form());
  }
}

TEST_F(MaximizedTest, AnOpenKeepsItAsItIsAndTheRestoreSizesForTheVideo) {
  const struct {
    const char* name;
    int show;
    BOOL(WINAPI* is)(HWND);
  } states[] = {{"maximized", SW_MAXIMIZE, IsZoomed}, {"minimized", SW_MINIMIZE, IsIconic}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.name);
    ShowWindow(Hwnd(), state.show);
    Settle();
    ASSERT_TRUE(state.is(Hwnd()));
    // Maximized, this is Wine's maximized window, filling the work area.
    const Bounds before = Outer();
    const Bounds beforeClient = Client();
    for (const Video video : {Video{1280, 720}, Video{360, 640}}) {
      SCOPED_TRACE(::testing::Message() << video.width << 'x' << video.height);
      OpenVideo(video);
      Settle();
      EXPECT_TRUE(state.is(Hwnd()));
      EXPECT_EQ(Outer(), before);
      EXPECT_EQ(Client(), beforeClient);
    }
    // Restored, it takes the last video's shape inside the work area.
    ShowWindow(Hwnd(), SW_RESTORE);
    Settle();
    EXPECT_FALSE(state.is(Hwnd()));
    // The system gave the restored size: the fit follows once it stands still.
    EXPECT_TRUE(PumpUntil([&] { return HasTheVideosShape(Area(), Video{360, 640}); }, 30000)) << Area();
    EXPECT_TRUE(Inside(Outer(), WorkAreaOf(Hwnd()))) << Outer() << " in " << WorkAreaOf(Hwnd());
    TPlayFormTestAccess::Stop(Form());
  }
}

}  // namespace
}  // namespace lumivo
