// The real player's picture in our window as the X server shows it, and
// clicks on it and on the strip, with Debian's own mplayer.
#include <gtk/gtk.h>

#include <cstdlib>

#include "GtkFixture.h"
#include "PlayerState.h"

namespace lumivo {
namespace {

using gtktest::Box;
using gtktest::ClickAt;
using gtktest::PumpUntil;
using gtktest::ScreenBoxOf;

// The clock clip is one grey all over, luma 16 + 4 a second: on screen
// about 4.7 levels of 255 a second. 80x60: the player keeps 4:3.
constexpr double kGreyPerSecond = 4 * 255.0 / 219;

struct Greys {
  int low = 255, high = 0;
};

std::ostream& operator<<(std::ostream& out, const Greys& g) { return out << "greys " << g.low << ".." << g.high; }

Box Centre(const Box& b) { return Box{b.x + b.width / 2, b.y + b.height / 2, 1, 1}; }

class PictureTest : public PlayFormTest {
 protected:
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  bool Paused() { return Report().pauseKnown && Report().paused; }
  bool Playing() { return Report().pauseKnown && !Report().paused; }
  // The player has answered rounds asked after now.
  bool AnsweredAgain(int rounds) { return gtktest::AnsweredAfterNow(rounds); }

  void PlayClockFrom(double seconds) {
    TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
    ASSERT_TRUE(PlayerProcess) << "the player did not start";
    ASSERT_TRUE(PumpUntil([&] { return Playing() && Report().positionKnown && Report().position >= seconds; }));
    // Its picture is on the screen: the idle window's light grey is gone.
    ASSERT_TRUE(PumpUntil([&] { return CentreGrey() < 100 && CentreGrey() > 0; })) << CentreGrey();
  }

  void PauseAndWaitForTheLastFrame() {
    Form().PauseMenuItem.Click();
    ASSERT_TRUE(PumpUntil([&] { return Paused(); }));
    ASSERT_TRUE(AnsweredAgain(2));
  }

  // Where the player draws the clip inside the video area: 4:3, centred.
  Box Picture() {
    const Box area = VideoBox();
    Box p = area;
    if (area.width * 3 > area.height * 4) {
      p.width = area.height * 4 / 3;
      p.x += (area.width - p.width) / 2;
    } else {
      p.height = area.width * 3 / 4;
      p.y += (area.height - p.height) / 2;
    }
    return p;
  }

  int CentreGrey() {
    const Box c = Centre(Picture());
    const gtktest::Rgb rgb = gtktest::ScreenPixel(c.x, c.y);
    return (rgb.r + rgb.g + rgb.b) / 3;
  }

  // The darkest and lightest grey over the whole picture, but for a clip
  // pixel's width along its edges, where scaling blends it with the black
  // around it: black, a piece of an older picture or a bar over it widen
  // the range.
  Greys PictureGreys() {
    const Box p = Picture();
    const int edge = p.width / 80 + 2;
    Greys g;
    if (p.width <= 2 * edge || p.height <= 2 * edge) return g;
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), p.x + edge, p.y + edge,
                                                 p.width - 2 * edge, p.height - 2 * edge);
    if (!shot) return g;
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < gdk_pixbuf_get_height(shot); y += 2) {
      for (int x = 0; x < gdk_pixbuf_get_width(shot); x += 2) {
        const guchar* px = pixels + y * stride + x * channels;
        const int grey = (px[0] + px[1] + px[2]) / 3;
        if (grey < g.low) g.low = grey;
        if (grey > g.high) g.high = grey;
      }
    }
    g_object_unref(shot);
    return g;
  }

  // The whole picture is one grey, within `slack` of `grey`.
  bool WholeAt(int grey, int slack = 3) {
    const Greys g = PictureGreys();
    return g.high - g.low <= 4 && std::abs(g.low - grey) <= slack && std::abs(g.high - grey) <= slack;
  }
};

TEST_F(PictureTest, AClickOnTheVideoPausesAndASecondResumes) {
  PlayClockFrom(2);
  const Box click = Centre(VideoBox());
  ASSERT_TRUE(ClickAt(click.x, click.y));
  ASSERT_TRUE(PumpUntil([&] { return Paused(); })) << "a click on the video did not pause";
  ASSERT_TRUE(AnsweredAgain(2));
  const int still = CentreGrey();
  // One click is one Play/Pause: paused it stays, and the picture stands still.
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Paused());
  EXPECT_EQ(CentreGrey(), still) << "the picture moved while paused";
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");

  // A second click, not the second half of a double click: the player
  // answers a paused round at once, so the system's double-click time is
  // waited out as a user's hand would.
  gint doubleClickMs = 400;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleClickMs, nullptr);
  const gint64 apart = g_get_monotonic_time() + (doubleClickMs + 100) * G_GINT64_CONSTANT(1000);
  ASSERT_TRUE(PumpUntil([&] { return g_get_monotonic_time() >= apart; }));
  ASSERT_TRUE(ClickAt(click.x, click.y));
  ASSERT_TRUE(PumpUntil([&] { return Playing(); })) << "a second click did not resume";
  EXPECT_TRUE(PumpUntil([&] { return CentreGrey() >= still + 4; })) << "the picture stood still at " << still;
}

TEST_F(PictureTest, ADoubleClickOnTheVideoTogglesOnce) {
  PlayClockFrom(2);
  const Box click = Centre(VideoBox());
  ASSERT_TRUE(ClickAt(click.x, click.y, 2));
  ASSERT_TRUE(PumpUntil([&] { return Paused(); })) << "a double click did not pause";
  // A second Play/Pause from the second press would have resumed it by now.
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Paused());
}

TEST_F(PictureTest, AClickOnTheStripIsTheControlsNeverPlayPause) {
  PlayClockFrom(2);
  // The time is a label: the click lands on the strip itself.
  const Box time = Centre(ScreenBoxOf(Form().TimeLabel.Handle()));
  ASSERT_TRUE(ClickAt(time.x, time.y));
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Playing()) << "a click on the time paused";

  // The seek bar seeks, and playback goes on.
  const Box bar = ScreenBoxOf(Form().SeekBar.Handle());
  const double before = Report().position;
  ASSERT_TRUE(ClickAt(bar.x + bar.width / 2, bar.y + bar.height / 2));
  ASSERT_TRUE(PumpUntil([&] { return Report().positionKnown && Report().position >= before + 10; }))
      << "no seek: at " << Report().position << " after " << before;
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Playing()) << "a click on the seek bar paused";

  // The Play/Pause button is one Play/Pause, not two.
  const Box play = Centre(ScreenBoxOf(Form().PlayButton.Handle()));
  ASSERT_TRUE(ClickAt(play.x, play.y));
  ASSERT_TRUE(PumpUntil([&] { return Paused(); })) << "the Play/Pause button did not pause";
  ASSERT_TRUE(AnsweredAgain(4));
  EXPECT_TRUE(Paused()) << "the button's click paused and played again";
}

TEST_F(PictureTest, APausedPictureStaysWholeThroughFullScreenEscapeAndAResize) {
  PlayClockFrom(4);
  PauseAndWaitForTheLastFrame();
  const int grey = CentreGrey();
  const double at = Report().position;
  ASSERT_GT(grey, 12) << "the paused picture is black";
  ASSERT_TRUE(PumpUntil([&] { return WholeAt(grey); })) << PictureGreys();
  const Box windowed = VideoBox();
  const int screenWidth = gdk_window_get_width(gdk_get_default_root_window());

  ASSERT_TRUE(gtktest::TypeKey("f"));
  ASSERT_TRUE(PumpUntil([&] { return Form().FullscreenMenuItem.Checked() && VideoBox().width == screenWidth; }))
      << VideoBox();
  EXPECT_TRUE(PumpUntil([&] { return WholeAt(grey); })) << "in full screen: " << PictureGreys() << " for " << grey;

  ASSERT_TRUE(gtktest::TypeKey("Escape"));
  ASSERT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked() && VideoBox().width == windowed.width; }))
      << VideoBox();
  EXPECT_TRUE(PumpUntil([&] { return WholeAt(grey); })) << "after Escape: " << PictureGreys() << " for " << grey;

  Form().SetClientSize(400, 300 + Form().StripSpace());
  ASSERT_TRUE(PumpUntil([&] { return VideoBox().width == 400; })) << VideoBox();
  EXPECT_TRUE(PumpUntil([&] { return WholeAt(grey); })) << "after a resize: " << PictureGreys() << " for " << grey;

  // Still paused on the same frame.
  ASSERT_TRUE(AnsweredAgain(2));
  EXPECT_TRUE(Paused());
  EXPECT_NEAR(Report().position, at, 0.05);
}

TEST_F(PictureTest, ASeekWhilePausedShowsTheNewFrameWithoutABarOverIt) {
  PlayClockFrom(2);
  PauseAndWaitForTheLastFrame();
  const int before = CentreGrey();
  const Box bar = ScreenBoxOf(Form().SeekBar.Handle());
  ASSERT_TRUE(ClickAt(bar.x + bar.width * 3 / 4, bar.y + bar.height / 2));
  ASSERT_TRUE(PumpUntil([&] { return !PlayerSlaveChannel.SeekPending() && Report().position >= 30; }))
      << "no seek: at " << Report().position;
  // The frame at the new time, all over the picture: the player's own
  // position bar would lie over it for as long as it stays paused.
  const int grey = static_cast<int>(kGreyPerSecond * Report().position + 0.5);
  EXPECT_TRUE(PumpUntil([&] { return WholeAt(grey, 6); }))
      << PictureGreys() << " at " << Report().position << " s, for " << grey << " (was " << before << ")";
  ASSERT_TRUE(AnsweredAgain(2));
  EXPECT_TRUE(Paused()) << "the seek played on";
}

}  // namespace
}  // namespace lumivo
