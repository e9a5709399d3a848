// The watch wakes a blocking event loop for what the player writes and for
// its end. Nothing else wakes the loop here but a guard, so a watch that
// missed either leaves the loop to the guard, and a watch that spins on a
// closed output is counted.
#include "PlayerWatch.h"

#include <glib.h>
#include <unistd.h>

#include <functional>

#include "FileNameBytes.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

constexpr guint kGuardMs = 20000;

// Runs the default main context, blocking, until done or the guard fires.
bool LoopUntil(const std::function<bool()>& done) {
  bool guarded = false;
  const guint guard = g_timeout_add(
      kGuardMs, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &guarded);
  while (!done() && !guarded) g_main_context_iteration(nullptr, TRUE);
  if (!guarded) g_source_remove(guard);
  return done();
}

class PlayerWatchTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EndPlayer();
    EXPECT_TRUE(test::ChildrenOf(getpid()).empty());
  }
  bool Start(const std::string& script) {
    PlayRequest request;
    request.player = FileNameFromBytes(test::WriteScript(dir_.File("player"), script));
    request.directory = L"/nonexistent/";
    request.fileName = FileNameFromBytes(test::FixturePath("flv1_320x240.flv"));
    return StartPlayer(request) && WatchPlayer([this] {
             ++heard_;
             PlayerSlaveChannel.Drain();
             ended_ = PlayerHasEnded(exit_);
           });
  }
  const PlayerReport& Report() const { return PlayerSlaveChannel.Report(); }

  test::TempDir dir_;
  int heard_ = 0;
  bool ended_ = false;
  PlayerExit exit_;
};

TEST_F(PlayerWatchTest, EachAnswerAndTheEndWakeTheLoop) {
  ASSERT_TRUE(Start("echo ANS_pause=yes\nread line\necho ANS_LENGTH=12.5\nread line\nexit 3"));
  EXPECT_TRUE(LoopUntil([&] { return Report().pauseKnown; })) << "the first answer was not heard";
  EXPECT_FALSE(Report().lengthKnown);
  ASSERT_TRUE(PlayerSlaveChannel.Send("go"));
  EXPECT_TRUE(LoopUntil([&] { return Report().lengthKnown; })) << "the second answer was not heard";
  EXPECT_EQ(12.5, Report().length);
  ASSERT_TRUE(PlayerSlaveChannel.Send("end"));
  ASSERT_TRUE(LoopUntil([&] { return ended_; })) << "the end was not heard";
  EXPECT_EQ(3u, exit_.code);
  EXPECT_FALSE(exit_.signal);
}

// A player that closes its output and runs on: the closed pipe wakes the
// loop once, not without pause, and the end still comes through.
TEST_F(PlayerWatchTest, AClosedOutputWakesOnceAndTheEndStillComes) {
  ASSERT_TRUE(Start("echo ANS_pause=yes\nexec 1>&- 2>&-\nread line\nexit 4"));
  ASSERT_TRUE(LoopUntil([&] { return Report().pauseKnown; }));
  // Half a second of the loop with the output closed.
  bool passed = false;
  g_timeout_add(500, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &passed);
  ASSERT_TRUE(LoopUntil([&] { return passed; }));
  EXPECT_LE(heard_, 3) << "woken without pause by the closed output";
  ASSERT_TRUE(PlayerSlaveChannel.Send("end"));
  ASSERT_TRUE(LoopUntil([&] { return ended_; })) << "the end was not heard";
  EXPECT_EQ(4u, exit_.code);
}

// Unwatched, the player is heard no more: no call reaches a form that let go.
TEST_F(PlayerWatchTest, NothingIsHeardAfterUnwatch) {
  ASSERT_TRUE(Start("echo ANS_pause=yes\nread line\necho ANS_LENGTH=12.5\nexit 0"));
  ASSERT_TRUE(LoopUntil([&] { return Report().pauseKnown; }));
  UnwatchPlayer();
  const int before = heard_;
  ASSERT_TRUE(PlayerSlaveChannel.Send("go"));
  // Its exit is the positive sign: polled here, not heard.
  ASSERT_TRUE(test::WaitFor([&] {
    g_main_context_iteration(nullptr, FALSE);
    PlayerExit exit;
    return PlayerHasEnded(exit);
  }));
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(before, heard_);
}

}  // namespace
}  // namespace lumivo
