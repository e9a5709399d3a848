// Real GTK windows for the native tests: the main window in this process,
// the event loop pumped until what a test waits for has happened.
#pragma once
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "PlayForms.h"
#include "PlayerState.h"

namespace lumivo {

// Reaches what the window keeps to itself.
class TPlayFormTestAccess {
 public:
  static void Open(TPlayForm& f, const std::wstring& name) { f.OpenMediaFile(name); }
  static bool CheckPlayer(TPlayForm& f) { return f.CheckPlayerInstalled(); }
  // The open's probe runs now.
  static bool Probing(const TPlayForm& f) { return f.FProbe != nullptr; }
  static void SetVideo(TPlayForm& f, const std::wstring& file, int32_t w, int32_t h) {
    f.FCurrentFile = file;
    f.FVideoWidth = w;
    f.FVideoHeight = h;
  }
};

namespace gtktest {

// Generous: the machine may be busy with other work.
inline constexpr int kWaitMs = 60000;

// Runs the event loop until done() holds; false after timeoutMs.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// A widget's size and place on the screen as the X server has them.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const Box& box);
Box ScreenBoxOf(GtkWidget* widget);

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// The screen's pixel, whoever drew it (the player's window included).
Rgb ScreenPixel(int x, int y);

// Message boxes answered with OK as they come up, their texts kept in order.
class MessageCatcher {
 public:
  MessageCatcher();
  ~MessageCatcher();
  const std::vector<std::string>& Texts() const { return texts_; }
  const std::vector<std::string>& Titles() const { return titles_; }
  // A player ran while one of the boxes was up.
  bool PlayerWithBox() const { return playerWithBox_; }

 private:
  static gboolean Look(gpointer self);
  guint source_ = 0;
  std::vector<std::string> texts_;
  std::vector<std::string> titles_;
  bool playerWithBox_ = false;
};

// The key pressed and released on the keyboard, as the X server's test
// extension types it into the focused window (xdotool).
bool TypeKey(const std::string& keysym);

// The pointer moved to x, y on the screen and the left button clicked
// there `clicks` times in a row (2: a double click), through the X server's
// test extension (xdotool).
// Input already given to the X server (by xdotool) has reached the window
// and been handled: a round trip brings its events in, and they run.
void HandleSentInput();
// Once input sent has been handled, rounds of questions asked by the test
// itself (a paused player is asked nothing), one after another, answered,
// and no seek waits: the player answers in order, so everything sent to it
// before has been taken.
bool AnsweredAfterNow(int rounds = 1);
bool ClickAt(int x, int y, int clicks = 1);

// Processes whose parent is this process, by name ("mplayer"); zombies included.
std::vector<int> ChildrenNamed(const std::string& name);

// tests/fixtures/media/<name>, as the program names files.
std::wstring Media(const std::string& name);

}  // namespace gtktest

// A real main window for each test, shown and painted.
class PlayFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TPlayForm& Form() { return *form_; }
  // The video area as the X server has it.
  gtktest::Box VideoBox() { return gtktest::ScreenBoxOf(form_->VideoArea.Handle()); }

 private:
  std::unique_ptr<TPlayForm> form_;
};

}  // namespace lumivo
