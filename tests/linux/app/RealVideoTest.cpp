// The native program with Debian's own mplayer: real video in our window.
#include <gtk/gtk.h>

#include <cstdlib>

#include "GtkFixture.h"
#include "PlayerState.h"

namespace lumivo {
namespace {

using gtktest::PumpUntil;
using gtktest::Rgb;
using gtktest::ScreenPixel;

bool IsRed(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsBlue(const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; }

class RealVideoTest : public PlayFormTest {
 protected:
  // The clock clip's grey level at the video area's centre: 16 + 4 per second.
  int Grey() {
    const gtktest::Box box = VideoBox();
    const Rgb c = ScreenPixel(box.x + box.width / 2, box.y + box.height / 2);
    return (c.r + c.g + c.b) / 3;
  }
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  double Position() { return Report().positionKnown ? Report().position : -1; }
  // The player has answered a round asked after now.
  bool AnsweredAgain(int rounds = 2) {
    const uint32_t start = Report().answers;
    return PumpUntil([&] { return Report().answers >= start + 2u * rounds; });
  }
};

TEST_F(RealVideoTest, RedBesideBlueAt640By480) {
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_red_blue_640x480.flv"));
  ASSERT_TRUE(PlayerProcess) << "the player did not start";
  ASSERT_TRUE(PumpUntil([&] { return VideoBox().width == 640 && VideoBox().height == 480; })) << VideoBox();
  const gtktest::Box box = VideoBox();
  // A quarter in from each side: red on the left, blue on the right.
  const bool shown = PumpUntil([&] {
    return IsRed(ScreenPixel(box.x + box.width / 4, box.y + box.height / 2)) &&
           IsBlue(ScreenPixel(box.x + box.width * 3 / 4, box.y + box.height / 2));
  });
  const Rgb left = ScreenPixel(box.x + box.width / 4, box.y + box.height / 2);
  const Rgb right = ScreenPixel(box.x + box.width * 3 / 4, box.y + box.height / 2);
  EXPECT_TRUE(shown) << "left " << left.r << "," << left.g << "," << left.b << " right " << right.r << ","
                     << right.g << "," << right.b;
  // The picture fills the area: its corners are the clip's, not a border.
  EXPECT_TRUE(IsRed(ScreenPixel(box.x + 4, box.y + 4)));
  EXPECT_TRUE(IsBlue(ScreenPixel(box.x + box.width - 5, box.y + box.height - 5)));
}

TEST_F(RealVideoTest, TheClockMovesStandsStillAfterPAndJumpsOnRightAndLeft) {
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
  ASSERT_TRUE(PlayerProcess) << "the player did not start";
  // Moving: the grey level rises as the clip plays (the idle window's own
  // light grey may show before the first frame).
  ASSERT_TRUE(PumpUntil([&] { return Position() >= 2 && Grey() < 100; })) << "no picture: " << Grey();
  const int first = Grey();
  ASSERT_TRUE(PumpUntil([&] { return Grey() >= first + 4; })) << "the picture stood still at " << first;

  // P: the player says it paused, and the picture stands still while it answers.
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return Report().pauseKnown && Report().paused; }));
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  const int paused = Grey();
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_EQ(Grey(), paused) << "the picture moved while paused";

  // P again: it moves on.
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return Report().pauseKnown && !Report().paused; }));
  ASSERT_TRUE(PumpUntil([&] { return Grey() >= paused + 4; })) << "the picture stood still after P";

  // Right: ten seconds on, 40 grey levels; Left: back again.
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown; }));
  const double before = Report().position;
  const int greyBefore = Grey();
  Form().ForwardMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown && Report().position >= before + 8; }))
      << "position " << Report().position << " after " << before;
  ASSERT_TRUE(PumpUntil([&] { return Grey() >= greyBefore + 25; })) << Grey() << " after " << greyBefore;

  const double ahead = Report().position;
  const int greyAhead = Grey();
  Form().BackwardMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown && Report().position <= ahead - 6; }))
      << "position " << Report().position << " after " << ahead;
  ASSERT_TRUE(PumpUntil([&] { return Grey() <= greyAhead - 15; })) << Grey() << " after " << greyAhead;
}

TEST_F(RealVideoTest, StopLeavesNoPlayer) {
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
  ASSERT_TRUE(PlayerProcess);
  ASSERT_EQ(gtktest::ChildrenNamed("mplayer").size(), 1u);
  Form().StopMenuItem.Click();
  // Ended and reaped by the time Stop returns: not even a zombie is left.
  EXPECT_TRUE(gtktest::ChildrenNamed("mplayer").empty());
  EXPECT_FALSE(PlayerProcess);
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
}

TEST_F(RealVideoTest, TheClipsEndStopsAndPPlaysItAgain) {
  // 20 s of red and blue, half of it skipped.
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_red_blue_640x480.flv"));
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown; }));
  const double start = Report().position;
  ASSERT_LT(start, 8) << "too late for a skip of ten seconds";
  Form().ForwardMenuItem.Click();
  Form().ForwardMenuItem.Click();
  // Each position the player tells, until it ends: the skip shows as a
  // jump of ten seconds. (Its keyframes lie ten seconds apart: the second
  // Forward finds no later one, and the last ten seconds play.)
  double last = start;
  double jump = 0;
  ASSERT_TRUE(PumpUntil([&] {
    if (!PlayerProcess) return true;
    if (Report().positionKnown && Report().position != last) {
      if (Report().position - last > jump) jump = Report().position - last;
      last = Report().position;
    }
    return false;
  })) << "the clip never ended";
  EXPECT_GE(jump, 8) << "no Forward reached the player (from " << start << " s to " << last << " s)";
  EXPECT_TRUE(gtktest::ChildrenNamed("mplayer").empty());
  EXPECT_EQ(Form().CurrentFile(), L"");
  Form().PauseMenuItem.Click();
  EXPECT_TRUE(PlayerProcess) << "P did not play the clip again";
}

}  // namespace
}  // namespace lumivo
