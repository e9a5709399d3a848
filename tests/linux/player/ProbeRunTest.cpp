/*
 * Checks the probe that asks a player for a video's picture size, with the real mplayer and with
 * shell scripts in its place. The size tests go the whole way: a file name becomes a command,
 * BackgroundProbe runs it, and the size is scanned from the decoded output. Other tests call
 * RunProbeProcess directly for its outcome, exit code and output bytes. Child checks cover the
 * whole test process, so a child left behind by one test can fail a later one too.
 */
#include "ProbeRun.h"

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "ChildProcess.h"
#include "FileNameBytes.h"
#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

using test::ChildrenOf;
using test::TempDir;

// What one probe gave. The defaults are also the answer when the probe does not start.
struct ProbedSize {
  ProbeRunOutcome outcome = ProbeRunOutcome::NotStarted;
  uint32_t exitCode = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string bytes;
};

// The identify run of the real player as the window makes it: on its
// thread, waited for through the descriptor the event loop watches.
ProbedSize ProbeWithRealPlayer(const std::string& mediaBytes) {
  ProbedSize probed;
  BackgroundProbe probe;
  const ProbeCommand command =
      MakeProbeCommand(FileNameFromBytes(test::kRealPlayer), L"/nonexistent/", FileNameFromBytes(mediaBytes));
  if (!probe.Start(command)) return probed;
  // Finished() points to the descriptor. poll() gives 1 once it is readable and 0 if a minute
  // passes first.
  pollfd finished = {*static_cast<const int*>(probe.Finished()), POLLIN, 0};
  EXPECT_EQ(1, poll(&finished, 1, 60000));
  EXPECT_TRUE(probe.IsFinished());
  // The results below are read only after Wait() has returned.
  probe.Wait();
  probed.outcome = probe.Outcome();
  probed.exitCode = probe.ExitCode();
  probed.bytes = probe.Output().Bytes();
  ScanVideoSize(DecodeProbeLines(probe.Output()), probed.width, probed.height);
  return probed;
}

// The fixtures carry their picture size in their names, "..._320x240.flv";
// one without a size has no picture, and no size is found in it.
void SizeFromName(const std::string& name, int32_t& width, int32_t& height) {
  const size_t last = name.rfind('_');
  // For "flv1_320x240.flv" the text after the last '_' is "320x240.flv", which gives 320 and 240.
  if (last == std::string::npos || sscanf(name.c_str() + last + 1, "%dx%d.", &width, &height) != 2) {
    // A half match may have set the width already: "a_12.flv" stores 12 before the 'x' fails to
    // match.
    width = height = 0;
  }
}

std::vector<std::string> MediaFixtures() {
  std::vector<std::string> names;
  DIR* dir = opendir(LUMIVO_MEDIA_DIR);
  // An empty list does not pass unseen: the count of sized fixtures in the test below then stays
  // 0.
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const size_t dot = name.rfind('.');
    // Only the last extension counts, and in lower case: "a.flv.txt" and "a.FLV" are both passed
    // over.
    if (dot != std::string::npos && (name.substr(dot) == ".flv" || name.substr(dot) == ".f4v")) {
      names.push_back(name);
    }
  }
  closedir(dir);
  return names;
}

TEST(ProbeRun, RealPlayerMeasuresEveryFixture) {
  ASSERT_EQ(0, access(test::kRealPlayer, X_OK)) << "the real player is missing: " << test::kRealPlayer;
  const std::vector<std::string> fixtures = MediaFixtures();
  int sized = 0;
  for (const std::string& name : fixtures) {
    SCOPED_TRACE(name);
    int32_t width = 0, height = 0;
    SizeFromName(name, width, height);
    if (width > 0) ++sized;
    const ProbedSize probed = ProbeWithRealPlayer(test::FixturePath(name));
    EXPECT_EQ(ProbeRunOutcome::Ended, probed.outcome);
    EXPECT_EQ(0u, probed.exitCode);
    EXPECT_EQ(width, probed.width);
    EXPECT_EQ(height, probed.height);
  }
  // .flv and .f4v both, at the least.
  EXPECT_GE(sized, 2);
  // An ended child that nobody waited for is still listed in /proc, so an empty list means the
  // players were reaped as well.
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

// Names that would become an option, break quoting, fake a line of the
// player's report, or are no text at all: the player never sees them.
TEST(ProbeRun, HostileFileNamesNeverReachThePlayer) {
  ASSERT_EQ(0, access(test::kRealPlayer, X_OK)) << "the real player is missing: " << test::kRealPlayer;
  // 321x179 differs from the 9999 in the first name below, so a size taken from that name would
  // fail the comparison.
  const std::string fixture = "flv1_321x179.flv";
  int32_t width = 0, height = 0;
  SizeFromName(fixture, width, height);
  // Without a size in the fixture's name, the checks below would expect 0 by 0.
  ASSERT_GT(width, 0);
  const char* const names[] = {
      "clip\nID_VIDEO_WIDTH=9999\nID_VIDEO_HEIGHT=9999\nclip.flv",
      "-really-quiet",
      "--",
      "it's \"quoted\" $(false) `false` \\ .flv",
      "  spaced  out  .flv",
      "bad \xff\xfe utf-8 \xc3.flv",
  };
  // Declared before inDir, so it is destroyed after it: the process goes back to its old folder
  // before this one is removed.
  TempDir dir;
  // Relative, as on a command line: a leading dash leads.
  test::CurrentDirScope inDir(dir.Path());
  ASSERT_TRUE(inDir.Entered());
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // The copy lands in the temporary folder because the name is relative. The fixture's own path
    // has to be absolute, as the current folder has changed.
    ASSERT_TRUE(test::CopyFile(test::FixturePath(fixture), name));
    const ProbedSize probed = ProbeWithRealPlayer(name);
    EXPECT_EQ(ProbeRunOutcome::Ended, probed.outcome);
    EXPECT_EQ(0u, probed.exitCode);
    EXPECT_EQ(width, probed.width);
    EXPECT_EQ(height, probed.height);
    // Searched in the raw bytes, before any decoding, so the name that is not valid UTF-8 is
    // compared as it stands.
    EXPECT_EQ(std::string::npos, probed.bytes.find(name));
  }
}

TEST(ProbeRun, EndedRunKeepsEveryByteOfBothStreams) {
  TempDir dir;
  // Far more than the pipe holds, and the last of it still in the pipe as the process ends.
  const std::string script = test::WriteScript(
      dir.File("talker"), "head -c 200000 /dev/zero | tr '\\0' x\necho\necho to-error >&2\necho last\nexit 3");
  ProbeOutput output;
  uint32_t exitCode = 0;
  const ProbeCommand command{{script}, test::FixturePath("flv1_320x240.flv")};
  EXPECT_EQ(ProbeRunOutcome::Ended, RunProbeProcess(command, output, exitCode));
  EXPECT_EQ(3u, exitCode);
  // 200000 + 1 + 9 + 5 = 200015 bytes. The standard error line sits between the two output lines,
  // so both streams must arrive in the order written.
  const std::string expected = std::string(200000, 'x') + "\nto-error\nlast\n";
  EXPECT_EQ(expected.size(), output.Size());
  // EXPECT_TRUE keeps a mismatch from printing both 200 kB strings.
  EXPECT_TRUE(output.Bytes() == expected);
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

TEST(ProbeRun, RunThatCannotStartLeavesNoChild) {
  TempDir dir;
  const std::string media = test::FixturePath("flv1_320x240.flv");
  const std::string player = test::WriteScript(dir.File("player"), "exit 0");
  // The text is a valid script, so only the missing execute bit can stop it from starting.
  test::WriteFile(dir.File("not-executable"), "#!/bin/sh\nexit 0\n", 0644);
  const struct {
    const char* what;
    ProbeCommand command;
  } cases[] = {
      {"missing player", {{dir.File("missing")}, media}},
      {"player not executable", {{dir.File("not-executable")}, media}},
      {"missing media file", {{player}, dir.File("missing.flv")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeOutput output;
    // A marker value: a run that does not start must leave the caller's exit code untouched.
    uint32_t exitCode = 77;
    EXPECT_EQ(ProbeRunOutcome::NotStarted, RunProbeProcess(c.command, output, exitCode));
    EXPECT_EQ(77u, exitCode);
    EXPECT_TRUE(ChildrenOf(getpid()).empty());
  }
}

TEST(ProbeRun, PlayerThatNeverEndsIsEndedAtTheTimeLimit) {
  TempDir dir;
  // exec puts sleep in the shell's own process, so ending that one process leaves no sleep behind.
  const ProbeCommand command{{test::WriteScript(dir.File("stuck"), "exec sleep 100")},
                             test::FixturePath("flv1_320x240.flv")};
  constexpr uint32_t kLimitMs = 300;
  ProbeOutput output;
  uint32_t exitCode = 0;
  // Taken before the run, so the time measured includes the start and cannot fall short of a limit
  // that was waited out.
  const uint64_t start = MonotonicMs();
  EXPECT_EQ(ProbeRunOutcome::TimedOut, RunProbeProcess(command, output, exitCode, kLimitMs));
  const uint64_t took = MonotonicMs() - start;
  EXPECT_GE(took, kLimitMs);
  // Far below the 100 s the player would otherwise take.
  EXPECT_LT(took, 30000u);
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

// A player that says it started (the file started appears), then never ends.
ProbeCommand StuckProbe(TempDir& dir, const std::string& started) {
  // The redirection creates the empty file before exec, so its presence means the script is
  // running. The path stands in single quotes and must not contain one.
  return ProbeCommand{{test::WriteScript(dir.File("stuck"), ": > '" + started + "'\nexec sleep 100")},
                      test::FixturePath("flv1_320x240.flv")};
}

TEST(ProbeRun, CancelEndsTheRunningPlayer) {
  TempDir dir;
  const std::string started = dir.File("started");
  const ProbeCommand command = StuckProbe(dir, started);
  BackgroundProbe probe;
  ASSERT_TRUE(probe.Start(command));
  // Without this wait, Cancel() could come before the script had run at all.
  ASSERT_TRUE(test::WaitFor([&] { return test::FileExists(started); }));
  EXPECT_FALSE(probe.IsFinished());
  probe.Cancel();
  pollfd finished = {*static_cast<const int*>(probe.Finished()), POLLIN, 0};
  // 30 s is well below the script's 100 s sleep, so a finish in time cannot be the sleep running
  // out.
  ASSERT_EQ(1, poll(&finished, 1, 30000));
  EXPECT_TRUE(probe.IsFinished());
  probe.Wait();
  EXPECT_EQ(ProbeRunOutcome::Cancelled, probe.Outcome());
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

TEST(ProbeRun, ProbeLeftRunningIsEndedWithIt) {
  TempDir dir;
  const std::string started = dir.File("started");
  const ProbeCommand command = StuckProbe(dir, started);
  {
    // The inner block destroys the probe while its player still sleeps, with no Cancel() or Wait()
    // from the test.
    BackgroundProbe probe;
    ASSERT_TRUE(probe.Start(command));
    ASSERT_TRUE(test::WaitFor([&] { return test::FileExists(started); }));
    // Shows there is a child to end; otherwise the empty list after the block would prove nothing.
    EXPECT_EQ(1u, ChildrenOf(getpid()).size());
  }
  EXPECT_TRUE(ChildrenOf(getpid()).empty());
}

TEST(ProbeRun, OutputDecodesAsUtf8KeepingOtherBytes) {
  ProbeOutput output;
  // The blank text at both ends is dropped and so is the '\r' before each '\n', but the empty line
  // in the middle stays as an entry.
  const std::string bytes = " \r\nID_NAME=caf\xc3\xa9 \xff!\r\n\r\nID_B=2\n\n\t";
  output.AddRead(bytes.data(), bytes.size());
  // The two bytes c3 a9 become one character, U+00E9. The stray byte ff becomes 0xDC00 + 0xFF =
  // 0xDCFF, so its value can still be told.
  const std::vector<std::wstring> expected = {L"ID_NAME=caf\u00e9 \xdcff!", L"", L"ID_B=2"};
  EXPECT_EQ(expected, DecodeProbeLines(output).ToVector());
}

}  // namespace
}  // namespace lumivo
