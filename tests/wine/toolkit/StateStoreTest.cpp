// The state store on Windows: the history file written whole under
// TerminateProcess, set aside when damaged, and UTF-16 names, lone
// surrogates included, kept exactly.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "History.h"
#include "HistoryStore.h"
#include "StateStore.h"
#include "TempDir.h"

namespace lumivo {
namespace {

// The writer child: its state folder and the event it sets after each write.
constexpr wchar_t kWriterEventVariable[] = L"LUMIVO_TEST_WRITER_EVENT";
// The saving child: its number and the event that starts it.
constexpr wchar_t kSaverVariable[] = L"LUMIVO_TEST_SAVER";
constexpr int kSaves = 40;

std::string SaverKey(int round, int saver, int i) {
  return "C:\\round" + std::to_string(round) + "\\saver" + std::to_string(saver) + "\\clip" + std::to_string(i) +
         ".flv";
}

std::string Slurp(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<none>";
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool Put(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                  wrote == bytes.size();
  CloseHandle(file);
  return ok;
}

History Numbered(const std::wstring& prefix, int count, uint64_t stamp) {
  History history;
  for (int i = 0; i < count; ++i) {
    const std::string key = HistoryKeyOf(prefix + L"\\clip " + std::to_wstring(i) + L" \u00e9.flv");
    history.Opened(key, 1000 + i, stamp + i);
    history.Left(key, 1000 + i, i, stamp + i);
  }
  return history;
}

// A state folder of the case's own, under a name with letters beyond ASCII.
class StateStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    base_ = temp_.Path() + L"\\Zo\u00eb \u2603";
    ASSERT_TRUE(CreateDirectoryW(base_.c_str(), nullptr));
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", base_.c_str()));
    folder_ = base_ + L"\\Lumivo\\";
    ASSERT_EQ(tk::StateFolder(), folder_);
  }

  winetest::TempDir temp_;
  std::wstring base_, folder_;
};

// Started again by the case below as a writer: it writes the two files by
// turns, setting the event after each, until it is terminated. Before main,
// so the writer is no test case of its own.
const bool kWriterRan = [] {
  wchar_t name[256] = {};
  if (GetEnvironmentVariableW(kWriterEventVariable, name, 256) == 0) return false;
  HANDLE written = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
  if (!written) ExitProcess(3);
  const std::string texts[2] = {SerializeHistory(Numbered(L"C:\\one", 1000, 1000)),
                                SerializeHistory(Numbered(L"C:\\two", 1000, 5000))};
  for (int k = 0;; ++k) {
    if (!tk::WriteStateFileWhole(tk::kHistoryFileName, texts[k % 2])) ExitProcess(4);
    SetEvent(written);
  }
}();

// Started again by the two-window case: a window that saves its own entries
// as it goes, once the start event is set.
const bool kSaverRan = [] {
  wchar_t value[256] = {};
  if (GetEnvironmentVariableW(kSaverVariable, value, 256) == 0) return false;
  const int saver = value[0] - L'0', round = value[1] - L'0';
  HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, value + 3);
  if (!start || WaitForSingleObject(start, 60000) != WAIT_OBJECT_0) ExitProcess(3);
  History mine = tk::LoadHistory();
  for (int i = 0; i < kSaves; ++i) {
    mine.Opened(SaverKey(round, saver, i), 1, tk::StateClockMs());
    if (!tk::SaveHistory(mine)) ExitProcess(4);
  }
  ExitProcess(0);
}();

// Three rounds, as the moments two saves meet differ from run to run.
TEST_F(StateStoreTest, TwoWindowsSavingAtOnceKeepBothOnesEntries) {
  wchar_t self[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self))), 0u);
  std::wstring command = L"\"" + std::wstring(self) + L"\"";
  for (int round = 0; round < 3 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::wstring startName =
        L"lumivo-test-savers-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(round);
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, startName.c_str());
    ASSERT_NE(start, nullptr);
    HANDLE savers[2] = {};
    for (int w = 0; w < 2; ++w) {
      const std::wstring value = std::to_wstring(w) + std::to_wstring(round) + L" " + startName;
      ASSERT_TRUE(SetEnvironmentVariableW(kSaverVariable, value.c_str()));
      STARTUPINFOW startup = {};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION process = {};
      ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process));
      CloseHandle(process.hThread);
      savers[w] = process.hProcess;
    }
    SetEnvironmentVariableW(kSaverVariable, nullptr);
    SetEvent(start);
    for (HANDLE saver : savers) {
      ASSERT_EQ(WaitForSingleObject(saver, 120000), WAIT_OBJECT_0);
      DWORD code = 1;
      GetExitCodeProcess(saver, &code);
      EXPECT_EQ(code, 0u);
      CloseHandle(saver);
    }
    CloseHandle(start);
    const History both = tk::LoadHistory();
    EXPECT_EQ(both.Entries().size(), 2u * kSaves * (round + 1));
    std::vector<std::string> keys;
    for (const HistoryEntry& e : both.Entries()) keys.push_back(e.key);
    for (int w = 0; w < 2; ++w) {
      for (int i = 0; i < kSaves; ++i) {
        EXPECT_EQ(std::count(keys.begin(), keys.end(), SaverKey(round, w, i)), 1) << SaverKey(round, w, i);
      }
    }
  }
}

TEST_F(StateStoreTest, TerminatedAtAnyMomentLeavesTheOldFileOrTheNew) {
  const std::string texts[2] = {SerializeHistory(Numbered(L"C:\\one", 1000, 1000)),
                                SerializeHistory(Numbered(L"C:\\two", 1000, 5000))};
  ASSERT_TRUE(tk::WriteStateFileWhole(tk::kHistoryFileName, texts[0]));
  const std::wstring eventName = L"lumivo-test-writer-" + std::to_wstring(GetCurrentProcessId());
  HANDLE written = CreateEventW(nullptr, FALSE, FALSE, eventName.c_str());
  ASSERT_NE(written, nullptr);
  ASSERT_TRUE(SetEnvironmentVariableW(kWriterEventVariable, eventName.c_str()));
  wchar_t self[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self))), 0u);
  std::wstring command = L"\"" + std::wstring(self) + L"\"";
  std::mt19937 random(20261218);
  // Under Wine a process start costs a tenth of a second or more: fewer
  // rounds than natively, each still a kill in the middle of the writes.
  for (int round = 0; round < 60 && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(process.hThread);
    HANDLE both[2] = {written, process.hProcess};
    const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 60000);
    EXPECT_EQ(woke, WAIT_OBJECT_0) << "the writer ended or stalled before a write";
    Sleep(random() % 4);
    TerminateProcess(process.hProcess, 9);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);

    std::string bytes;
    ASSERT_EQ(tk::ReadStateFile(tk::kHistoryFileName, bytes), tk::StateRead::kRead);
    History read;
    EXPECT_TRUE(ParseHistory(bytes, read));
    EXPECT_TRUE(bytes == texts[0] || bytes == texts[1]) << bytes.size() << " bytes";
  }
  CloseHandle(written);
  SetEnvironmentVariableW(kWriterEventVariable, nullptr);
  // Writers terminated in the middle of a write left their temporary
  // files: the rounds did hit writes, not only the moments between them.
  int leftOver = 0;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder_ + L"*.tmp").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do ++leftOver;
    while (FindNextFileW(find, &found));
    FindClose(find);
  }
  EXPECT_GT(leftOver, 0);
  RecordProperty("killed_mid_write", leftOver);
}

TEST_F(StateStoreTest, ADamagedFileIsSetAside) {
  const std::string damaged = "lumivo-history 1\ncleared 0\n5 7 100 331 C:\\v\\a.f";
  ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
  ASSERT_TRUE(Put(folder_ + L"history", damaged));
  EXPECT_TRUE(tk::LoadHistory().Entries().empty());
  EXPECT_EQ(Slurp(folder_ + L"history"), "<none>");
  EXPECT_EQ(Slurp(folder_ + L"history.bad"), damaged);
  // An older .bad is replaced by the newer one.
  ASSERT_TRUE(Put(folder_ + L"history", "foreign"));
  EXPECT_TRUE(tk::LoadHistory().Entries().empty());
  EXPECT_EQ(Slurp(folder_ + L"history.bad"), "foreign");
}

TEST_F(StateStoreTest, Utf16NamesComeBackExactly) {
  const std::vector<std::wstring> paths = {
      L"C:\\Videos\\plain.flv",
      L"C:\\Videos\\caf\u00e9 \u2603 & more.flv",
      std::wstring(L"C:\\Videos\\lone ") + wchar_t(0xD800) + L" high.flv",
      std::wstring(L"C:\\Videos\\lone ") + wchar_t(0xDC80) + L" low.flv",
      L"C:\\Videos\\pair \U0001F3AC.flv",
      L"\\\\server\\share\\tab\tand\nnewline.flv",
  };
  History mine;
  for (size_t i = 0; i < paths.size(); ++i) {
    mine.Opened(HistoryKeyOf(paths[i]), 100 + i, 10 + i);
    mine.Left(HistoryKeyOf(paths[i]), 100 + i, 40.5 + i, 10 + i);
  }
  // The lone high and the lone low surrogate are two names, not one.
  ASSERT_EQ(mine.Entries().size(), paths.size());
  ASSERT_TRUE(tk::SaveHistory(mine));
  const History back = tk::LoadHistory();
  ASSERT_EQ(back.Entries().size(), paths.size());
  std::vector<std::wstring> names;
  for (const HistoryEntry& e : back.Entries()) names.push_back(PathOfHistoryKey(e.key));
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "name " << i);
    EXPECT_EQ(std::count(names.begin(), names.end(), paths[i]), 1);
    EXPECT_DOUBLE_EQ(back.StartAt(HistoryKeyOf(paths[i]), 100 + i), 40.5 + i);
  }
  // No temporary file is left beside it.
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder_ + L"*.tmp").c_str(), &found);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

TEST_F(StateStoreTest, AFolderThatCannotBeMadeLosesTheHistoryQuietly) {
  ASSERT_TRUE(Put(base_ + L"\\Lumivo", "not a folder"));
  History mine;
  mine.Opened("C:\\v\\a.flv", 1, 1);
  EXPECT_FALSE(tk::SaveHistory(mine));
  EXPECT_EQ(mine.Recent(), std::vector<std::string>{"C:\\v\\a.flv"});
  EXPECT_TRUE(tk::LoadHistory().Entries().empty());
  ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr));
  EXPECT_TRUE(tk::StateFolder().empty());
  EXPECT_FALSE(tk::SaveHistory(mine));
}

}  // namespace
}  // namespace lumivo
