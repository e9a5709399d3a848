// The state store on a real disk: the history file written whole under
// kills, set aside when damaged, shared by two writers, and odd names.
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FileNameBytes.h"
#include "History.h"
#include "HistoryStore.h"
#include "StateStore.h"

namespace lumivo {
namespace {

using namespace std::string_literals;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// A private folder standing as XDG_STATE_HOME for the case.
class StateStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumivo-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The state folder's own name holds odd bytes too.
    state_ = root_ + "/st\nate \xff";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    folder_ = state_ + "/lumivo/";
  }
  void TearDown() override {
    if (!root_.empty()) nftw(root_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }

  std::string Slurp(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "<none>";
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
    close(fd);
    return bytes;
  }

  // The file's bytes, the state folders made first unless asked not to.
  void Put(const std::string& path, const std::string& bytes, bool makeFolders = true) {
    mkdir(state_.c_str(), 0700);
    if (makeFolders) mkdir(folder_.c_str(), 0700);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }

  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder_.c_str())) {
      while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
      }
      closedir(dir);
    }
    return names;
  }

  std::string root_, state_, folder_;
};

// Waits for a byte from the child, at most 60 s; false on its end or none.
bool AwaitByte(int fd) {
  pollfd watch = {fd, POLLIN, 0};
  char byte = 0;
  return poll(&watch, 1, 60000) == 1 && read(fd, &byte, 1) == 1;
}

History Numbered(const std::string& prefix, int count, uint64_t stamp) {
  History history;
  for (int i = 0; i < count; ++i) {
    const std::string key = prefix + "/clip \\ " + std::to_string(i) + "\n.flv";
    history.Opened(key, 1000 + i, stamp + i);
    history.Left(key, 1000 + i, i, stamp + i);
  }
  return history;
}

TEST_F(StateStoreTest, AKillAtAnyMomentLeavesTheOldFileOrTheNew) {
  // Two full files, so a write that mixed them or stopped short shows.
  const std::string texts[2] = {SerializeHistory(Numbered("/one", 1000, 1000)),
                                SerializeHistory(Numbered("/two", 1000, 5000))};
  ASSERT_TRUE(tk::WriteStateFileWhole(tk::kHistoryFileName, texts[0]));
  std::mt19937 random(20261218);
  int writes = 0;
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(pipeEnds[0]);
      for (int k = round;; ++k) {
        if (!tk::WriteStateFileWhole(tk::kHistoryFileName, texts[k % 2])) _exit(3);
        if (write(pipeEnds[1], "w", 1) != 1) _exit(4);
      }
    }
    close(pipeEnds[1]);
    // One whole write done in this round, then the kill at a random moment
    // of the ones after it.
    ASSERT_TRUE(AwaitByte(pipeEnds[0])) << "the writer failed or stalled";
    ++writes;
    usleep(static_cast<useconds_t>(random() % 4000));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
    for (char byte; read(pipeEnds[0], &byte, 1) == 1;) ++writes;
    close(pipeEnds[0]);

    std::string bytes;
    ASSERT_EQ(tk::ReadStateFile(tk::kHistoryFileName, bytes), tk::StateRead::kRead);
    History read;
    EXPECT_TRUE(ParseHistory(bytes, read)) << "round " << round;
    EXPECT_TRUE(bytes == texts[0] || bytes == texts[1]) << "round " << round << ": " << bytes.size() << " bytes";
  }
  EXPECT_GE(writes, 200);
  // Kills that came in the middle of a write left its temporary file: the
  // rounds did hit writes, not only the moments between them.
  size_t leftOver = 0;
  for (const std::string& name : FolderNames()) leftOver += name.size() > 4 && name.rfind(".tmp") == name.size() - 4;
  EXPECT_GT(leftOver, 0u);
  RecordProperty("writes", writes);
  RecordProperty("killed_mid_write", static_cast<int>(leftOver));
}

TEST_F(StateStoreTest, ADamagedFileIsSetAsideAndTheHistoryStartsEmpty) {
  const std::string good = SerializeHistory(Numbered("/v", 3, 100));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5)},
      {"foreign", "<?xml version=\"1.0\"?>\n<xbel/>\n"},
      {"future format", "lumivo-history 2\ncleared 0\n"},
      {"garbage", "\x7f" "ELF\0\x01\x02\xff\xfe"s},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(folder_ + "history", c.bytes);
    const History loaded = tk::LoadHistory();
    EXPECT_TRUE(loaded.Entries().empty());
    EXPECT_EQ(Slurp(folder_ + "history"), "<none>");
    EXPECT_EQ(Slurp(folder_ + "history.bad"), c.bytes);
    // And the next save starts a good file beside it.
    History mine;
    mine.Opened("/v/new.flv", 7, 1);
    EXPECT_TRUE(tk::SaveHistory(mine));
    History back;
    EXPECT_TRUE(ParseHistory(Slurp(folder_ + "history"), back));
    EXPECT_EQ(back.Recent(), std::vector<std::string>{"/v/new.flv"});
  }
  // A good file stays where it is.
  Put(folder_ + "history", good);
  EXPECT_EQ(tk::LoadHistory().Entries().size(), 3u);
  EXPECT_EQ(Slurp(folder_ + "history"), good);
}

// Two windows, each a process saving its own entries as it goes; three
// rounds, as the moments two saves meet differ from run to run.
TEST_F(StateStoreTest, TwoWritersAtOnceKeepBothOnesEntries) {
  constexpr int kEach = 60;
  auto keyOf = [](int round, int w, int i) {
    return "/round" + std::to_string(round) + "/writer" + std::to_string(w) + "/clip" + std::to_string(i) + ".flv";
  };
  for (int round = 0; round < 3 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = fork();
      ASSERT_GE(writers[w], 0);
      if (writers[w] == 0) {
        close(gate[1]);
        char byte;
        if (read(gate[0], &byte, 1) != 0) _exit(5);  // both start when the gate closes
        History mine = tk::LoadHistory();
        for (int i = 0; i < kEach; ++i) {
          mine.Opened(keyOf(round, w, i), 1, tk::StateClockMs());
          if (!tk::SaveHistory(mine)) _exit(6);
        }
        _exit(0);
      }
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t writer : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(writer, &status, 0), writer);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const History both = tk::LoadHistory();
    EXPECT_EQ(both.Entries().size(), 2u * kEach * (round + 1));
    for (int w = 0; w < 2; ++w) {
      for (int i = 0; i < kEach; ++i) {
        const std::string key = keyOf(round, w, i);
        EXPECT_TRUE(std::any_of(both.Entries().begin(), both.Entries().end(),
                                [&](const HistoryEntry& e) { return e.key == key; }))
            << key;
      }
    }
  }
}

TEST_F(StateStoreTest, OddNamesComeBackExactly) {
  const std::vector<std::string> keys = {"/v/new\nline.flv", "/v/bad \xff\xc3 utf8.flv", "/v/tab\t.flv",
                                         "/v/back\\slash.flv", "/v/caf\xc3\xa9 & \"quotes\".flv"};
  History mine;
  for (size_t i = 0; i < keys.size(); ++i) {
    mine.Opened(keys[i], 100 + i, 10 + i);
    mine.Left(keys[i], 100 + i, 40.5 + i, 10 + i);
  }
  ASSERT_TRUE(tk::SaveHistory(mine));
  const History back = tk::LoadHistory();
  ASSERT_EQ(back.Entries().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_DOUBLE_EQ(back.StartAt(keys[i], 100 + i), 40.5 + i);
    // The name as the program holds it gives the same key.
    EXPECT_EQ(HistoryKeyOf(PathOfHistoryKey(keys[i])), keys[i]);
  }
  // Only the file and its lock are left: no temporary file.
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"history", "history.lock"}));
  // Clear History empties it.
  History cleared = back;
  cleared.Clear(tk::StateClockMs());
  ASSERT_TRUE(tk::SaveHistory(cleared));
  EXPECT_TRUE(tk::LoadHistory().Entries().empty());
}

TEST_F(StateStoreTest, AFolderThatCannotBeWrittenLosesTheHistoryQuietly) {
  // The state folder's place is taken by a file: nothing can be made there.
  Put(state_ + "/lumivo", "not a folder", false);
  History mine;
  mine.Opened("/v/a.flv", 1, 1);
  EXPECT_FALSE(tk::SaveHistory(mine));
  EXPECT_EQ(mine.Recent(), std::vector<std::string>{"/v/a.flv"});
  EXPECT_TRUE(tk::LoadHistory().Entries().empty());
  EXPECT_EQ(Slurp(state_ + "/lumivo"), "not a folder");

  // No usable folder at all: a relative XDG_STATE_HOME is ignored for HOME.
  const char* const oldHome = getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  setenv("XDG_STATE_HOME", "relative/state", 1);
  const std::string home = root_ + "/home";
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(tk::StateFolder(), FromUtf8(home + "/.local/state/lumivo/"));
  EXPECT_TRUE(tk::SaveHistory(mine));
  EXPECT_NE(Slurp(home + "/.local/state/lumivo/history"), "<none>");
  unsetenv("HOME");
  unsetenv("XDG_STATE_HOME");
  EXPECT_TRUE(tk::StateFolder().empty());
  EXPECT_FALSE(tk::SaveHistory(mine));
  if (oldHome) setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
}  // namespace lumivo
