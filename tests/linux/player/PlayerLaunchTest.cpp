/*
 * Starts small shell scripts in the player's place and checks what they receive, how their end is
 * reported and that no child is left behind. StartPlayer fills the shared PlayerProcess and
 * PlayerSlaveChannel and EndPlayer clears both, so a test ends one player before it starts the
 * next. Some scripts leave files in the temporary folder; waiting for one tells the test how far
 * the script has come.
 */
#include "PlayerLaunch.h"

#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FileNameBytes.h"
#include "PlayerArguments.h"
#include "PlayerState.h"
#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

using test::ChildrenOf;
using test::TempDir;

PlayRequest RequestFor(const std::string& player, const std::string& media) {
  PlayRequest request;
  request.player = FileNameFromBytes(player);
  request.directory = L"/nonexistent/";
  request.fileName = FileNameFromBytes(media);
  return request;
}

// TearDown also runs after a failed assertion and after tests that have ended their player
// themselves, so EndPlayer has to cope with there being none.
class PlayerLaunch : public ::testing::Test {
 protected:
  void TearDown() override {
    EndPlayer();
    EXPECT_TRUE(ChildrenOf(getpid()).empty());
  }
  TempDir dir_;
};

TEST_F(PlayerLaunch, PlayerGetsTheMediaByDescriptorAndTalksThroughTheChannel) {
  // A name that could be taken for something else: an option, a line of the player's output, a
  // quoted word. Had it reached the arguments, the 9999 looked for at the end would show.
  const std::string name = "-wid 1\nID_VIDEO_WIDTH=9999\n'quoted' \xff.flv";
  const std::string media = dir_.File(name);
  ASSERT_TRUE(test::CopyFile(test::FixturePath("flv1_320x240.flv"), media));
  const std::string args = dir_.File("args"), copy = dir_.File("copy");
  // Writes one argument per line, then copies the last one, the media path. The copy gets its
  // final name only when complete, so once it appears both files can be read. One answer goes to
  // stdout and one to stderr: the channel has to hear both.
  const std::string player = test::WriteScript(
      dir_.File("player"), "for a; do printf '%s\\n' \"$a\" >> '" + args + "'; last=$a; done\n" +
                               "cat \"$last\" > '" + copy + ".part' && mv '" + copy + ".part' '" + copy + "'\n" +
                               "echo ANS_pause=yes\necho ANS_LENGTH=12.5 >&2\nexec sleep 100");

  ASSERT_TRUE(StartPlayer(RequestFor(player, media)));
  EXPECT_TRUE(PlayerProcess);
  EXPECT_TRUE(PlayerSlaveChannel.IsOpen());
  ASSERT_TRUE(test::WaitFor([&] {
    PlayerSlaveChannel.Drain();
    return PlayerSlaveChannel.Report().pauseKnown && PlayerSlaveChannel.Report().lengthKnown;
  }));
  EXPECT_TRUE(PlayerSlaveChannel.Report().paused);
  EXPECT_EQ(12.5, PlayerSlaveChannel.Report().length);

  ASSERT_TRUE(test::WaitFor([&] { return test::FileExists(copy); }));
  EXPECT_TRUE(test::ReadFile(copy) == test::ReadFile(media));
  // The arguments are the rules' own, the window's id among them, and the
  // media file is never named.
  std::vector<std::string> expected = PlayArguments(player, test::kTestWindowId, kMediaPathInChild);
  // The first entry is the program itself, which the script's loop over its parameters does not
  // see.
  expected.erase(expected.begin());
  EXPECT_EQ(expected, test::Lines(test::ReadFile(args)));
  EXPECT_EQ(std::string::npos, test::ReadFile(args).find("9999"));
}

TEST_F(PlayerLaunch, EndedPlayerGivesItsExitCodeOrItsSignal) {
  const struct {
    const char* script;
    uint32_t code;
    bool signal;
  } cases[] = {
      {"exit 0", 0, false},
      {"exit 3", 3, false},
      // A code that looks like a shell's "killed" is still an exit code.
      {"exit 137", 137, false},
      {"kill -KILL $$", SIGKILL, true},
      {"kill -TERM $$", SIGTERM, true},
      {"kill -SEGV $$", SIGSEGV, true},
  };
  const std::string media = test::FixturePath("flv1_320x240.flv");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(StartPlayer(RequestFor(test::WriteScript(dir_.File("player"), c.script), media)));
    // Both fields start out wrong, so one that PlayerHasEnded left unwritten shows.
    PlayerExit exit{12345, !c.signal};
    ASSERT_TRUE(test::WaitFor([&] { return PlayerHasEnded(exit); }));
    EXPECT_EQ(c.code, exit.code);
    EXPECT_EQ(c.signal, exit.signal);
    // Asked again, the same answer: the reaped child is remembered.
    exit = PlayerExit{12345, !c.signal};
    EXPECT_TRUE(PlayerHasEnded(exit));
    EXPECT_EQ(c.code, exit.code);
    EXPECT_EQ(c.signal, exit.signal);
    EXPECT_TRUE(ChildrenOf(getpid()).empty());
    EndPlayer();
    EXPECT_FALSE(PlayerProcess);
    EXPECT_FALSE(PlayerSlaveChannel.IsOpen());
    EXPECT_FALSE(PlayerHasEnded(exit));
  }
}

TEST_F(PlayerLaunch, PlayerDeafToTerminationIsKilled) {
  const std::string ready = dir_.File("ready");
  // An ignored signal stays ignored across exec, so sleep is as deaf to TERM as the shell. The
  // ready file comes after the trap: ended earlier, the script would still die of TERM.
  const std::string player = test::WriteScript(dir_.File("player"), "trap '' TERM\n: > '" + ready + "'\nexec sleep 100");
  ASSERT_TRUE(StartPlayer(RequestFor(player, test::FixturePath("flv1_320x240.flv"))));
  ASSERT_TRUE(test::WaitFor([&] { return test::FileExists(ready); }));
  const pid_t pid = PlayerProcess.Get();
  const uint64_t start = MonotonicMs();
  EndPlayer();
  EXPECT_GE(MonotonicMs() - start, kEndGraceMs);
  EXPECT_FALSE(PlayerProcess);
  // Reaped, not a zombie: the id is nobody's now.
  EXPECT_EQ(-1, waitpid(pid, nullptr, WNOHANG));
  EXPECT_EQ(ECHILD, errno);
  EXPECT_FALSE(test::FileExists("/proc/" + std::to_string(pid)));
}

TEST_F(PlayerLaunch, FailedStartLeavesNothingOpen) {
  const std::string media = test::FixturePath("flv1_320x240.flv");
  const std::string player = test::WriteScript(dir_.File("player"), "exec sleep 100");
  const struct {
    const char* what;
    std::string player, media;
  } cases[] = {
      {"missing player", dir_.File("missing"), media},
      {"missing media file", player, dir_.File("missing.flv")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(StartPlayer(RequestFor(c.player, c.media)));
    EXPECT_FALSE(PlayerProcess);
    EXPECT_FALSE(PlayerSlaveChannel.IsOpen());
    EXPECT_TRUE(ChildrenOf(getpid()).empty());
  }
}

// We become the reaper of our orphaned descendants for the test's span, so
// the player's end reaches us once its own parent is gone.
class SubreaperScope {
 public:
  SubreaperScope() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~SubreaperScope() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

TEST_F(PlayerLaunch, PlayerDiesWithTheProgramThatStartedIt) {
  const std::string ready = dir_.File("ready");
  const std::string player = test::WriteScript(dir_.File("player"), ": > '" + ready + "'\nexec sleep 100");
  const std::string media = test::FixturePath("flv1_320x240.flv");
  SubreaperScope reaper;
  int report[2];
  ASSERT_EQ(0, pipe(report));
  // A copy of us that starts a player and is then killed outright: no
  // handler, no destructor of its own can end the player.
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(report[0]);
    // The forked copy fills its own PlayerProcess and ours stays empty, so the id has to come
    // through the pipe. Zero stands for a failed start.
    pid_t started = StartPlayer(RequestFor(player, media)) ? PlayerProcess.Get() : 0;
    if (write(report[1], &started, sizeof started) != sizeof started) _exit(1);
    // The copy must not return, or it would run the rest of the test as well.
    for (;;) pause();
  }
  // With our writing end still open, the read below would block forever if the copy died without
  // reporting.
  close(report[1]);
  pid_t playerPid = 0;
  ASSERT_EQ(static_cast<ssize_t>(sizeof playerPid), read(report[0], &playerPid, sizeof playerPid));
  close(report[0]);
  ASSERT_GT(playerPid, 0);
  ASSERT_TRUE(test::WaitFor([&] { return test::FileExists(ready); }));

  kill(program, SIGKILL);
  ASSERT_EQ(program, waitpid(program, nullptr, 0));
  int status = 0;
  // The player is our grandchild; waitpid takes its id only because, as subreaper, we inherit it.
  const bool reaped = test::WaitFor([&] { return waitpid(playerPid, &status, WNOHANG) == playerPid; });
  // A player that outlived its parent is ended here, or TearDown would find it among our children.
  if (!reaped) {
    kill(playerPid, SIGKILL);
    waitpid(playerPid, nullptr, 0);
  }
  ASSERT_TRUE(reaped);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGKILL, WTERMSIG(status));
}

}  // namespace
}  // namespace lumivo
