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
  bool AnsweredAgain(int rounds = 2) { return gtktest::AnsweredAfterNow(rounds); }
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

// P while the file opens waits for its player and pauses it: given during
// the probe (no player yet), and typed the moment the player was started.
TEST_F(RealVideoTest, PGivenWhileTheFileOpensPausesThePlayer) {
  for (const bool duringProbe : {true, false}) {
    SCOPED_TRACE(duringProbe ? "during the probe" : "as the player starts");
    Form().StopMenuItem.Click();
    struct Watch {
      TPlayForm* form;
      bool clicked = false;
    } watch{&Form()};
    guint source = 0;
    if (duringProbe) {
      source = g_timeout_add(
          1,
          [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            if (w->clicked || !TPlayFormTestAccess::Probing(*w->form)) return G_SOURCE_CONTINUE;
            w->clicked = true;
            w->form->PauseMenuItem.Click();
            return G_SOURCE_CONTINUE;
          },
          &watch);
    }
    TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
    if (source) g_source_remove(source);
    ASSERT_TRUE(PlayerProcess) << "the player did not start";
    if (duringProbe) {
      ASSERT_TRUE(watch.clicked) << "the probe never ran while the loop turned";
    } else {
      ASSERT_TRUE(gtktest::TypeKey("p"));
    }
    ASSERT_TRUE(PumpUntil([&] { return Report().pauseKnown && Report().paused; })) << "the player never paused";
    // Still paused, and standing still, through later answers.
    const double at = Position();
    ASSERT_TRUE(AnsweredAgain(4));
    EXPECT_TRUE(Report().paused) << "it resumed: the key came twice";
    EXPECT_NEAR(Position(), at, 0.1) << "it played on";
    EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
    EXPECT_TRUE(Form().CurrentFile().find(L"flv1_clock_80x60.flv") != std::wstring::npos) << "P opened something";
  }
}

// Presses at twenty a second, each once: an even count of P leaves it
// playing, an odd one paused, and the seeks among them add up.
TEST_F(RealVideoTest, AFastBurstOfKeysReachesThePlayerOnceEach) {
  TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown && Report().position >= 1; }));
  const std::string keys[] = {"p", "p", "Right", "Right", "p", "Right", "p", "Left",
                              "p", "p", "Right", "p", "p", "Left", "Right", "p"};
  // What the player makes of them: P toggles, a seek ends a pause.
  bool paused = false;
  int seconds = 0;
  const double start = Report().position;
  for (const std::string& key : keys) {
    ASSERT_TRUE(gtktest::TypeKey(key));
    paused = key == "p" ? !paused : false;
    seconds += key == "Right" ? 10 : key == "Left" ? -10 : 0;
    // The pace of the presses, not a wait for an event.
    PumpUntil([] { return false; }, 50);
  }
  ASSERT_TRUE(paused);
  ASSERT_TRUE(PumpUntil([&] { return Report().pauseKnown && Report().paused && !PlayerSlaveChannel.SeekPending(); }));
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Report().paused) << "a P was lost or doubled";
  // Paused at the end: the clip moved only while it played, a few seconds.
  EXPECT_GE(Report().position, start + seconds - 3) << "from " << start;
  EXPECT_LE(Report().position, start + seconds + 6) << "from " << start;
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
