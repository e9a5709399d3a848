// What a player you keep does, with Debian's own mplayer: a file resumes
// where it was left, the folder is a playlist, speed and frame step. The
// clock clip's picture tells its time: grey 16 + 4 per second.
#include <gtk/gtk.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>

#include "FileNameBytes.h"
#include "GtkFixture.h"
#include "PlayerState.h"

namespace lumivo {
namespace {

using gtktest::PumpUntil;

constexpr char kClock[] = "flv1_clock_80x60.flv";  // 55 s, 10 frames a second

class KeepTest : public PlayFormTest {
 protected:
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  int Grey() {
    const gtktest::Box box = VideoBox();
    const gtktest::Rgb c = gtktest::ScreenPixel(box.x + box.width / 2, box.y + box.height / 2);
    return (c.r + c.g + c.b) / 3;
  }
  // Answered in order: a round asked after now has come back.
  bool AnsweredAfterNow() { return gtktest::AnsweredAfterNow(); }
  // Opened and playing, the player's first position known.
  bool OpenAndPlay(const std::wstring& file) {
    TPlayFormTestAccess::Open(Form(), file);
    return PlayerProcess && PumpUntil([&] { return Report().positionKnown && Report().pauseKnown; });
  }
  // Playing at about `seconds` (the clip's key frames are a second apart).
  bool PlayAt(double seconds) {
    return PlayerSlaveChannel.Seek(seconds) &&
           PumpUntil([&] { return !PlayerSlaveChannel.SeekPending() && Report().position >= seconds - 1; });
  }
  std::string TimeText() { return FileNameToBytes(Form().TimeLabel.Text()); }
};

// Left at about 0:33 by Stop and by another open, the clock starts again
// near 0:31, and the strip says so; Home takes it to the beginning; left
// within its first 10 s, it starts from the beginning.
TEST_F(KeepTest, AFileLeftPartwayResumesTwoSecondsBack) {
  const std::wstring clock = gtktest::Media(kClock);
  const struct {
    const char* leftBy;
    double at;
    bool resumes;
  } cases[] = {{"Stop", 33, true},
               {"another open", 33, true},
               {"a player that crashed", 33, true},
               {"Stop at 0:05", 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftBy);
    ASSERT_TRUE(OpenAndPlay(clock));
    ASSERT_TRUE(PlayAt(c.at));
    ASSERT_TRUE(AnsweredAfterNow());
    if (std::string(c.leftBy) == "another open") {
      ASSERT_TRUE(OpenAndPlay(gtktest::Media("flv1_red_blue_640x480.flv")));
    } else if (std::string(c.leftBy) == "a player that crashed") {
      gtktest::MessageCatcher messages;
      const std::vector<int> players = gtktest::ChildrenNamed("mplayer");
      ASSERT_EQ(players.size(), 1u);
      ASSERT_EQ(kill(players[0], SIGKILL), 0);
      ASSERT_TRUE(PumpUntil([&] { return !messages.Texts().empty(); })) << "no message for the crash";
      ASSERT_FALSE(PlayerProcess);
    } else {
      Form().StopMenuItem.Click();
      ASSERT_FALSE(PlayerProcess);
    }
    ASSERT_TRUE(OpenAndPlay(clock));
    if (c.resumes) {
      EXPECT_GE(Report().position, c.at - 3.5) << "started at " << Report().position;
      EXPECT_LE(Report().position, c.at) << "started at " << Report().position;
      EXPECT_EQ(TimeText().rfind("Resumed at 0:3", 0), 0u) << TimeText();
      // The picture is the clock's, near 0:31.
      EXPECT_TRUE(PumpUntil([&] { return Grey() >= 16 + 4 * 29 && Grey() <= 16 + 4 * 36; })) << Grey();
      Form().FromStartMenuItem.Click();
      EXPECT_TRUE(PumpUntil([&] { return !PlayerSlaveChannel.SeekPending() && Report().position < 2; }))
          << "Home left it at " << Report().position;
      EXPECT_TRUE(PumpUntil([&] { return Grey() < 16 + 4 * 4; })) << Grey();
    } else {
      EXPECT_LT(Report().position, 2) << "started at " << Report().position;
    }
    Form().StopMenuItem.Click();
  }
}

// A folder of clip1, clip2, a broken clip3 and clip10: PgDn and PgUp walk
// them in that order, clip3 gives its message once and is passed after.
TEST_F(KeepTest, NextAndPreviousFileWalkTheFolderInNaturalOrder) {
  char folder[] = "/tmp/lumivo-walk-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = std::string(folder) + "/";
  auto copy = [&](const char* from, const char* to) {
    std::ifstream in(FileNameToBytes(gtktest::Media(from)), std::ios::binary);
    std::ofstream out(dir + to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
  };
  ASSERT_TRUE(copy(kClock, "clip1.flv"));
  ASSERT_TRUE(copy("flv1_red_blue_640x480.flv", "clip2.flv"));
  ASSERT_TRUE(copy("flv1_clock_tone_80x60.flv", "clip10.flv"));
  std::ofstream(dir + "clip3.flv") << "not a video at all\n";
  std::ofstream(dir + "notes.txt") << "not ours\n";

  auto playing = [&](const char* name) {
    return PumpUntil([&] {
      return PlayerProcess && FileNameToBytes(Form().CurrentFile()) == dir + name && Report().positionKnown;
    });
  };
  ASSERT_TRUE(OpenAndPlay(FileNameFromBytes(dir + "clip1.flv")));
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(playing("clip2.flv"));
  {
    gtktest::MessageCatcher messages;
    Form().NextFileMenuItem.Click();
    ASSERT_TRUE(PumpUntil([&] { return !messages.Texts().empty(); })) << "clip3 gave no message";
    EXPECT_FALSE(PlayerProcess);
  }
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(playing("clip10.flv")) << "clip3 was not passed over";
  // At the end nothing happens: still clip10 after the player answered again.
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_EQ(FileNameToBytes(Form().CurrentFile()), dir + "clip10.flv");
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(playing("clip2.flv"));
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(playing("clip1.flv"));
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_EQ(FileNameToBytes(Form().CurrentFile()), dir + "clip1.flv");
  Form().StopMenuItem.Click();
  for (const char* name : {"clip1.flv", "clip2.flv", "clip3.flv", "clip10.flv", "notes.txt"}) {
    remove((dir + name).c_str());
  }
  rmdir(folder);
}

// ] four times plays twice as fast, Backspace at normal speed again; the
// strip shows the speed while it is not 1.
TEST_F(KeepTest, FasterFourTimesPlaysTwiceAsFastAndBackspaceBringsItBack) {
  ASSERT_TRUE(OpenAndPlay(gtktest::Media(kClock)));
  ASSERT_TRUE(PlayAt(2));
  // The player's clock over 3 s of ours.
  auto rate = [&] {
    const double from = Report().position;
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    PumpUntil([&] { return seconds() >= 3; }, 20000);  // a measured span, not a wait for an event
    if (!AnsweredAfterNow()) return -1.0;
    return (Report().position - from) / seconds();
  };
  for (int i = 0; i < 4; ++i) Form().FasterMenuItem.Click();
  EXPECT_NE(TimeText().find("2x"), std::string::npos) << TimeText();
  ASSERT_TRUE(AnsweredAfterNow());
  const double fast = rate();
  EXPECT_GE(fast, 1.6) << "at 2x";
  EXPECT_LE(fast, 2.4) << "at 2x";
  Form().NormalSpeedMenuItem.Click();
  EXPECT_EQ(TimeText().find('x'), std::string::npos) << TimeText();
  ASSERT_TRUE(AnsweredAfterNow());
  const double normal = rate();
  EXPECT_GE(normal, 0.7) << "at 1x";
  EXPECT_LE(normal, 1.3) << "at 1x";
}

// . while paused: one frame on (a tenth of a second), still paused.
TEST_F(KeepTest, NextFrameWhilePausedMovesOneFrameAndStaysPaused) {
  ASSERT_TRUE(OpenAndPlay(gtktest::Media(kClock)));
  ASSERT_TRUE(PlayAt(5));
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  ASSERT_TRUE(Report().paused);
  const double at = Report().position;
  Form().FrameStepMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_TRUE(Report().paused) << "it played on";
  EXPECT_GT(Report().position, at + 0.05) << "no frame on";
  EXPECT_LT(Report().position, at + 0.25) << "more than a frame on";
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_LT(Report().position, at + 0.25) << "it played on";
}

// File > Recent Files: newest first with their access keys, a file gone
// since says so and leaves the list, Clear History empties it; each open
// also reaches the system's recent list.
TEST_F(KeepTest, RecentFilesListNewestFirstAndClearHistoryEmptiesThem) {
  char folder[] = "/tmp/lumivo-recent-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = std::string(folder) + "/";
  for (const char* name : {"one.flv", "two_2.flv"}) {
    std::ifstream in(FileNameToBytes(gtktest::Media(kClock)), std::ios::binary);
    std::ofstream out(dir + name, std::ios::binary);
    out << in.rdbuf();
  }
  ASSERT_TRUE(OpenAndPlay(FileNameFromBytes(dir + "one.flv")));
  ASSERT_TRUE(OpenAndPlay(FileNameFromBytes(dir + "two_2.flv")));
  Form().StopMenuItem.Click();
  tk::MenuItem& recent = Form().RecentMenuItem;
  ASSERT_EQ(recent.Count(), 2);
  EXPECT_EQ(FileNameToBytes(recent.Items(0)->Caption()), "&1 two_2.flv");
  EXPECT_EQ(FileNameToBytes(recent.Items(1)->Caption()), "&2 one.flv");

  // The system's list has both, with Lumivo as the application.
  GtkRecentManager* manager = gtk_recent_manager_get_default();
  for (const char* name : {"one.flv", "two_2.flv"}) {
    gchar* uri = g_filename_to_uri((dir + name).c_str(), nullptr, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return gtk_recent_manager_has_item(manager, uri); })) << name;
    g_free(uri);
  }

  // A file gone since: its message, and off the list.
  remove((dir + "one.flv").c_str());
  {
    gtktest::MessageCatcher messages;
    recent.Items(1)->Click();
    ASSERT_TRUE(PumpUntil([&] { return !messages.Texts().empty(); }));
    EXPECT_EQ(messages.Texts()[0], "Cannot find " + dir + "one.flv.");
  }
  ASSERT_EQ(recent.Count(), 1);
  recent.Items(0)->Click();
  ASSERT_TRUE(PumpUntil([&] { return PlayerProcess && FileNameToBytes(Form().CurrentFile()) == dir + "two_2.flv"; }));
  Form().ClearHistoryMenuItem.Click();
  EXPECT_EQ(recent.Count(), 0);
  Form().StopMenuItem.Click();
  remove((dir + "two_2.flv").c_str());
  rmdir(folder);
}

// The open dialog starts in the folder of the last file opened.
TEST_F(KeepTest, TheOpenDialogStartsInTheLastFilesFolder) {
  ASSERT_TRUE(OpenAndPlay(gtktest::Media(kClock)));
  Form().StopMenuItem.Click();
  struct Look {
    std::string folder;
    int tries = 0;
    bool seen = false;
  } look;
  // Reads the chooser's folder once it is up, then cancels it.
  const guint source = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* look = static_cast<Look*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
          if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
            // None while the chooser still loads its folder.
            gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(w->data));
            look->folder = folder ? folder : "";
            g_free(folder);
            if (++look->tries < 100 && look->folder.empty()) continue;
            look->seen = true;
            gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
          }
        }
        g_list_free(windows);
        return look->seen ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
      },
      &look);
  Form().OpenMenuItem.Click();
  if (!look.seen) g_source_remove(source);
  ASSERT_TRUE(look.seen) << "no open dialog";
  EXPECT_EQ(look.folder + "/", FileNameToBytes(gtktest::Media("")));
}

}  // namespace
}  // namespace lumivo
