// The child controls on a bare form, driven through the system's input
// queue: the keyboard stays the window's, a panel clicks as the form does,
// and a trackbar reports one finished change per gesture.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "Controls.h"
#include "FormTestSupport.h"
#include "RealInput.h"

namespace toolkit_test {
namespace {

constexpr uint32_t kPatienceMs = 10000;

using Input = winetest::RealInput;

POINT ScreenPoint(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  return at;
}

// A panel holding a button, a trackbar and a label, under a clickable
// panel, as the player's strip lies under its video.
class ControlsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(video.Create(Hwnd(), L"Video"));
    ASSERT_TRUE(strip.Create(Hwnd(), L"Strip"));
    ASSERT_TRUE(button.Create(strip.Handle(), L"Play"));
    ASSERT_TRUE(bar.Create(strip.Handle()));
    ASSERT_TRUE(label.Create(strip.Handle()));
    video.SetBounds(0, 0, 640, 300);
    strip.SetBounds(0, 300, 640, 60);
    button.SetBounds(8, 10, 80, 40);
    bar.SetBounds(100, 10, 400, 40);
    label.SetBounds(520, 10, 110, 40);
    label.SetText(L"0:00 / 0:00");
    bar.SetRange(0, 1000);
    video.OnClick = [this](tk::Object*) { ++video_clicks; };
    button.OnClick = [this](tk::Object*) { ++button_clicks; };
    bar.OnChange = [this](tk::Object*, bool finished) { changes.push_back({finished, bar.Position()}); };
    ASSERT_TRUE(winetest::PumpUntil([this] { return GetFocus() == Hwnd(); }, kPatienceMs)) << "the form has no focus";
  }

  RECT BarRect(UINT message) const {
    RECT r{};
    SendMessageW(bar.Handle(), message, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The point whose thumb centre is at this fraction of the thumb's travel.
  POINT BarPoint(double fraction) const {
    const RECT channel = BarRect(TBM_GETCHANNELRECT), thumb = BarRect(TBM_GETTHUMBRECT);
    const int half = (thumb.right - thumb.left) / 2;
    const int from = channel.left + half, to = channel.right - half;
    return ScreenPoint(bar.Handle(), from + static_cast<int>(fraction * (to - from) + 0.5),
                       (thumb.top + thumb.bottom) / 2);
  }
  POINT ThumbCentre() const {
    const RECT thumb = BarRect(TBM_GETTHUMBRECT);
    return ScreenPoint(bar.Handle(), (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  }
  int Finished() const {
    int n = 0;
    for (const Change& c : changes) n += c.finished ? 1 : 0;
    return n;
  }

  struct Change {
    bool finished;
    int position;
  };
  tk::Panel video, strip;
  tk::Button button;
  tk::TrackBar bar;
  tk::Label label;
  int video_clicks = 0, button_clicks = 0;
  std::vector<Change> changes;
};

TEST_F(ControlsTest, KeysThatReachAControlGoToTheWindow) {
  bar.SetPosition(500);
  const struct {
    const char* name;
    tk::Control* control;
  } holders[] = {{"panel", &strip}, {"button", &button}, {"trackbar", &bar}, {"label", &label}};
  for (const auto& holder : holders) {
    SCOPED_TRACE(holder.name);
    keys.clear();
    menu.clicks.clear();
    SetFocus(holder.control->Handle());
    ASSERT_EQ(GetFocus(), holder.control->Handle());
    Input input;
    // Space would press a button and Right move a trackbar: here they are
    // the window's key and its Forward shortcut.
    input.Key(VK_SPACE);
    input.Key(VK_RIGHT);
    ASSERT_TRUE(input.Arrived()) << "the keys did not come back";
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, VK_SPACE);
    EXPECT_EQ(menu.clicks, std::vector<std::wstring>{L"Forward"});
    EXPECT_EQ(button_clicks, 0);
    EXPECT_EQ(bar.Position(), 500);
    EXPECT_TRUE(changes.empty());
  }
}

TEST_F(ControlsTest, AClickLeavesTheFocusWithTheWindow) {
  const struct {
    const char* name;
    tk::Control* control;
  } clicked[] = {{"button", &button}, {"trackbar", &bar}, {"panel", &video}};
  for (const auto& c : clicked) {
    SCOPED_TRACE(c.name);
    RECT r{};
    GetClientRect(c.control->Handle(), &r);
    Input input;
    input.Click(ScreenPoint(c.control->Handle(), r.right / 2, r.bottom / 2));
    ASSERT_TRUE(input.Arrived()) << "the click did not come back";
    EXPECT_EQ(GetFocus(), Hwnd());
  }
  EXPECT_EQ(button_clicks, 1);
  EXPECT_EQ(video_clicks, 1);
}

TEST_F(ControlsTest, APanelClicksOnPressAndReleaseInsideOnly) {
  // Points far enough apart that no press pairs with one before it.
  {
    Input input;
    input.Click(ScreenPoint(video.Handle(), 100, 100));
    ASSERT_TRUE(input.Arrived());
  }
  EXPECT_EQ(video_clicks, 1);
  {
    // A double click's second press is not a new press.
    const POINT at = ScreenPoint(video.Handle(), 320, 150);
    Input input;
    input.Click(at);
    input.Click(at);
    ASSERT_TRUE(input.Arrived());
  }
  EXPECT_EQ(video_clicks, 2);
  {
    // Let go outside: no click.
    Input input;
    input.MoveTo(ScreenPoint(video.Handle(), 520, 250));
    input.Press();
    ASSERT_TRUE(input.Arrived());
    input.MoveTo(ScreenPoint(button.Handle(), 40, 20));
    ASSERT_TRUE(input.Arrived());
    input.Release();
    ASSERT_TRUE(input.Arrived());
  }
  EXPECT_EQ(video_clicks, 2);
  EXPECT_EQ(button_clicks, 0);
}

TEST_F(ControlsTest, AClickOnTheChannelJumpsThereAndFinishesOnce) {
  const struct {
    double fraction;
  } clicks[] = {{0.75}, {0.25}, {1.0}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.fraction);
    changes.clear();
    Input input;
    input.Click(BarPoint(c.fraction));
    ASSERT_TRUE(input.Arrived());
    // One pixel of the ~370 the thumb travels is under 3 of the 1000 positions.
    EXPECT_NEAR(bar.Position(), c.fraction * 1000, 10) << "paged toward the point instead of jumping";
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(Finished(), 1);
    EXPECT_TRUE(changes.back().finished) << "the finished change comes last";
    EXPECT_EQ(changes.back().position, bar.Position());
    EXPECT_FALSE(bar.Tracking());
  }
}

TEST_F(ControlsTest, ADragReportsAsItGoesAndFinishesOnceOnRelease) {
  bar.SetPosition(200);
  Input input;
  input.MoveTo(ThumbCentre());
  input.Press();
  ASSERT_TRUE(input.Arrived());
  for (double fraction : {0.4, 0.6, 0.8}) {
    input.MoveTo(BarPoint(fraction));
    ASSERT_TRUE(input.Arrived());
    EXPECT_TRUE(bar.Tracking());
    EXPECT_NEAR(bar.Position(), fraction * 1000, 10);
  }
  EXPECT_EQ(Finished(), 0) << "finished while still held";
  EXPECT_GE(changes.size(), 3u) << "the moves were not reported";
  input.Release();
  ASSERT_TRUE(input.Arrived());
  EXPECT_EQ(Finished(), 1);
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(changes.back().finished);
  EXPECT_NEAR(changes.back().position, 800, 10);
  EXPECT_FALSE(bar.Tracking());
  EXPECT_EQ(GetFocus(), Hwnd());
}

TEST_F(ControlsTest, SetPositionRaisesNoEvent) {
  for (int position : {300, 0, 1000}) {
    bar.SetPosition(position);
    EXPECT_EQ(bar.Position(), position);
  }
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace toolkit_test
