// What the user is told when the name given is not a file to play, by each
// way a name comes in, and when the player is ended by a signal.
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileNameBytes.h"
#include "GtkFixture.h"

namespace lumivo {
namespace {

using gtktest::MessageCatcher;
using gtktest::PumpUntil;

std::string TempDir() {
  char pattern[] = "/tmp/lumivo-messages-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}

// The open dialog answered with a name, as chosen by the user.
// A dialog that never shows the name chosen is cancelled after a generous
// while, so that the case fails instead of hanging.
struct ChooseInDialog {
  std::string file;
  bool named = false;
  bool answered = false;
  int ticks = 0;
  static gboolean Look(gpointer self) {
    auto* answer = static_cast<ChooseInDialog*>(self);
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
      if (!GTK_IS_FILE_CHOOSER_DIALOG(at->data) || !gtk_widget_get_mapped(GTK_WIDGET(at->data))) continue;
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(at->data);
      if (++answer->ticks > gtktest::kWaitMs / 20) {
        gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_CANCEL);
        g_list_free(windows);
        return G_SOURCE_REMOVE;
      }
      if (!answer->named) {
        gtk_file_chooser_set_filename(chooser, answer->file.c_str());
        answer->named = true;
        continue;
      }
      gchar* chosen = gtk_file_chooser_get_filename(chooser);
      if (chosen && answer->file == chosen) {
        gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_ACCEPT);
        answer->answered = true;
      }
      g_free(chosen);
    }
    g_list_free(windows);
    return answer->answered ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }
};

class PlayerMessagesTest : public PlayFormTest {
 protected:
  // Plays the clock clip and waits until the player answers.
  void PlayClock() {
    TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
    ASSERT_TRUE(PlayerProcess);
    ASSERT_TRUE(PumpUntil([] { return PlayerSlaveChannel.Report().positionKnown; }));
  }
};

enum class WayIn { kCommandLine, kDrop, kDialog };

// A name that is there but is no file gives "Cannot open this file."; one
// that is not there names itself. Either way what plays goes on.
TEST_F(PlayerMessagesTest, NamesThatAreNoFileAreRefusedByEveryWayIn) {
  const std::string dir = TempDir();
  ASSERT_EQ(0, mkdir((dir + "/folder.flv").c_str(), 0755));
  ASSERT_EQ(0, mkfifo((dir + "/fifo.flv").c_str(), 0644));
  ASSERT_EQ(0, symlink("/dev/zero", (dir + "/device.flv").c_str()));
  ASSERT_EQ(0, symlink((dir + "/folder.flv").c_str(), (dir + "/folder-link.flv").c_str()));
  const struct {
    const char* name;
    std::string path;
    std::string text;
    bool dialog;  // the open dialog can choose it
  } names[] = {
      {"folder", dir + "/folder.flv", "Cannot open this file.", false},
      {"link to a folder", dir + "/folder-link.flv", "Cannot open this file.", false},
      {"FIFO", dir + "/fifo.flv", "Cannot open this file.", true},
      {"device", dir + "/device.flv", "Cannot open this file.", true},
      {"missing", dir + "/missing.flv", "Cannot find " + dir + "/missing.flv.", false},
  };
  const struct {
    const char* name;
    WayIn way;
  } ways[] = {{"command line", WayIn::kCommandLine}, {"drop", WayIn::kDrop}, {"dialog", WayIn::kDialog}};
  PlayClock();
  const pid_t playing = PlayerProcess.Get();
  for (const auto& way : ways) {
    for (const auto& n : names) {
      // The dialog chooses only what is there, and opens a folder rather
      // than choosing it.
      if (way.way == WayIn::kDialog && (!n.dialog || n.text != "Cannot open this file.")) continue;
      SCOPED_TRACE(std::string(way.name) + ": " + n.name);
      MessageCatcher boxes;
      const std::wstring file = FileNameFromBytes(n.path);
      switch (way.way) {
        case WayIn::kCommandLine:
          Form().OpenFromCommandLine(file);
          break;
        case WayIn::kDrop:
          Form().FormDropFiles(&Form(), {file});
          break;
        case WayIn::kDialog: {
          ChooseInDialog answer;
          answer.file = n.path;
          const guint look = g_timeout_add(20, &ChooseInDialog::Look, &answer);
          Form().OpenMenuItem.Click();
          if (!answer.answered) g_source_remove(look);
          ASSERT_TRUE(answer.answered) << "no open dialog";
          break;
        }
      }
      ASSERT_TRUE(PumpUntil([&] { return !boxes.Texts().empty(); })) << "no message";
      EXPECT_EQ(boxes.Texts()[0], n.text);
      EXPECT_EQ(boxes.Texts().size(), 1u);
      // Nothing was stopped for it.
      EXPECT_EQ(PlayerProcess.Get(), playing);
      EXPECT_EQ(Form().CurrentFile(), gtktest::Media("flv1_clock_80x60.flv"));
    }
  }
  EXPECT_EQ(gtktest::ChildrenNamed("mplayer").size(), 1u);
}

// A player ended by a signal is told with the signal's number and name.
// The real player catches SIGSEGV (and SIGABRT) itself and exits with code
// 1, so a true death by SIGSEGV comes from a stand-in that ends its play run
// so.
TEST_F(PlayerMessagesTest, APlayerEndedByASignalSaysWhichSignal) {
  const struct {
    const char* name;
    int signal;
    bool standIn;
    std::string text;
  } cases[] = {
      {"SIGKILL", SIGKILL, false, "The player stopped unexpectedly (signal 9, killed)."},
      {"SIGSEGV, caught by the real player", SIGSEGV, false, "The player stopped unexpectedly (exit code 1)."},
      {"SIGSEGV, not caught", SIGSEGV, true, "The player stopped unexpectedly (signal 11, segmentation fault)."},
  };
  const std::string dir = TempDir();
  // The stand-in: Debian's player for the probe, a crash for the play run.
  const std::string standIn = dir + "/mplayer";
  std::ofstream(standIn) << "#!/bin/sh\nfor a; do [ \"$a\" = -wid ] && kill -SEGV $$; done\nexec /usr/bin/mplayer \"$@\"\n";
  ASSERT_EQ(0, chmod(standIn.c_str(), 0755));
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.standIn) setenv("PATH", (dir + ":" + path).c_str(), 1);
    MessageCatcher boxes;
    TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_80x60.flv"));
    setenv("PATH", path.c_str(), 1);
    if (!c.standIn) {
      ASSERT_TRUE(PlayerProcess);
      // Well under way: the player's own handlers are in place.
      ASSERT_TRUE(PumpUntil([] { return PlayerSlaveChannel.Report().positionKnown || !PlayerProcess; }));
      ASSERT_EQ(0, kill(PlayerProcess.Get(), c.signal));
    }
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Texts().empty(); })) << "no message";
    EXPECT_EQ(boxes.Texts()[0], c.text);
    EXPECT_EQ(boxes.Titles()[0], "Error");
    EXPECT_FALSE(PlayerProcess);
    EXPECT_TRUE(gtktest::ChildrenNamed("mplayer").empty());
  }
}

}  // namespace
}  // namespace lumivo
