#include "ChildProcess.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

using test::ChildrenOf;
using test::TempDir;

TEST(ChildProcess, ChildHoldsTheGivenDescriptorsAndNoOtherOfOurs) {
  TempDir dir;
  // Ours and not marked close-on-exec: still it must not reach the child.
  OwnedFd stray(open("/dev/zero", O_RDONLY));
  ASSERT_TRUE(stray);
  int ends[2];
  ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
  OwnedFd outputRead(ends[0]), outputWrite(ends[1]);
  const std::string media = test::FixturePath("flv1_320x240.flv");
  OwnedFd mediaFd(OpenMediaFile(media));
  ASSERT_TRUE(mediaFd);
  // The shell's own: its script, and the listing's folder, gone by the time
  // its entry is read (no target).
  const std::string script = test::WriteScript(
      dir.File("list-fds"), "for fd in /proc/$$/fd/*; do printf '%s ' \"${fd##*/}\"; readlink \"$fd\" || echo; done");

  ChildFiles files;
  files.output = outputWrite.Get();
  files.error = outputWrite.Get();
  files.media = mediaFd.Get();
  pid_t pid = 0;
  ASSERT_TRUE(SpawnChild({script}, files, pid));
  // Then the reads below end with the child.
  outputWrite.Close();
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(outputRead.Get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  uint32_t code = 1;
  ASSERT_TRUE(test::WaitFor([&] { return ChildHasEnded(pid, code); }));
  EXPECT_EQ(0u, code);

  // "number -> target" for each descriptor, as the child itself saw them.
  std::map<int, std::string> seen;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) seen[std::stoi(line.substr(0, space))] = line.substr(space + 1);
  }

  struct stat pipeInfo;
  ASSERT_EQ(0, fstat(outputRead.Get(), &pipeInfo));
  const std::string pipeName = "pipe:[" + std::to_string(pipeInfo.st_ino) + "]";
  char mediaReal[PATH_MAX];
  ASSERT_NE(nullptr, realpath(media.c_str(), mediaReal));
  ASSERT_EQ(1u, seen.count(0)) << text;
  EXPECT_EQ("/dev/null", seen[0]);
  EXPECT_EQ(pipeName, seen[1]);
  EXPECT_EQ(pipeName, seen[2]);
  EXPECT_EQ(mediaReal, seen[3]);
  for (const auto& [number, name] : seen) {
    if (number <= 3) continue;
    EXPECT_TRUE(name.empty() || name == script) << number << " -> " << name;
  }
}

TEST(ChildProcess, ProgramThatCannotRunLeavesNoChild) {
  TempDir dir;
  test::WriteFile(dir.File("not-executable"), "#!/bin/sh\nexit 0\n", 0644);
  test::WriteFile(dir.File("bad-interpreter"), "#!/nonexistent/shell\nexit 0\n", 0755);
  mkdir(dir.File("folder").c_str(), 0755);
  const struct {
    const char* what;
    std::vector<std::string> arguments;
  } cases[] = {
      {"no arguments", {}},
      {"missing program", {dir.File("missing")}},
      {"not executable", {dir.File("not-executable")}},
      {"folder", {dir.File("folder")}},
      {"interpreter missing", {dir.File("bad-interpreter")}},
      // No search: a bare name is a path in the current folder.
      {"bare name", {"sh", "-c", "exit 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pid_t pid = 1234;
    EXPECT_FALSE(SpawnChild(c.arguments, ChildFiles(), pid));
    EXPECT_EQ(0, pid);
    EXPECT_TRUE(ChildrenOf(getpid()).empty());
  }
}

}  // namespace
}  // namespace lumivo
