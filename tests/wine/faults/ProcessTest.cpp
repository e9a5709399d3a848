// Lumivo as the user runs it: its own process beside a copy of the player,
// driven from outside. However it ends, its player ends with it.
#include <windows.h>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using namespace lumivo::faults;

// What Lumivo is doing when it is ended.
enum class Stage { Playing, Probing };
enum class Ending { AltF4, CloseButton, Killed };

struct Case {
  const char* name;
  Stage stage;
  Ending ending;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"AltF4WhilePlaying", Stage::Playing, Ending::AltF4},
    {"CloseButtonWhilePlaying", Stage::Playing, Ending::CloseButton},
    // The stand-in also ends by itself once the window it draws into is
    // gone, so this shows what the user gets, not how.
    {"KilledWhilePlaying", Stage::Playing, Ending::Killed},
    // The identify run watches no window: only the player job can end it.
    {"KilledWhileProbing", Stage::Probing, Ending::Killed},
    // The window serves its messages while the file is probed: closing it
    // ends Lumivo at once, and the identify run with it.
    {"AltF4WhileProbing", Stage::Probing, Ending::AltF4},
    {"CloseButtonWhileProbing", Stage::Probing, Ending::CloseButton},
};

class ProcessTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    // Whatever went wrong, nothing of this test may outlive it.
    if (lumivo_.hProcess) {
      for (DWORD pid : PlayersOf(lumivo_.dwProcessId)) {
        if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
          TerminateProcess(p, 1);
          CloseHandle(p);
        }
      }
      TerminateProcess(lumivo_.hProcess, 1);
      WaitForSingleObject(lumivo_.hProcess, 5000);
      CloseHandle(lumivo_.hProcess);
      CloseHandle(lumivo_.hThread);
    }
    for (HANDLE player : players_) CloseHandle(player);
    SetCurrentDirectoryW(BinDir().c_str());
  }

  // Copies lumivo.exe and the player into the temp folder and starts it.
  void StartLumivo() {
    const std::wstring dir = DirOf(temp_);
    for (const wchar_t* name : {L"lumivo.exe", L"mplayer.exe"}) {
      ASSERT_TRUE(CopyFileW((BinDir() + name).c_str(), (dir + name).c_str(), FALSE));
    }
    std::wstring command = L"\"" + dir + L"lumivo.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &startup, &lumivo_));
    ASSERT_TRUE(
        PumpUntil([&] { return (window_ = FindWindowOf(lumivo_.dwProcessId, L"LumivoForm")) != nullptr; }, 20000));
  }

  // P while idle opens the dialog; the name goes in and Open is pressed.
  void OpenThroughTheDialog(const std::wstring& file) {
    PostMessageW(window_, WM_KEYDOWN, 'P', 0x00190001);
    PostMessageW(window_, WM_KEYUP, 'P', static_cast<LPARAM>(0xC0190001u));
    HWND dialog = nullptr;
    HWND name = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
          dialog = FindWindowOf(lumivo_.dwProcessId, L"#32770");
          if (dialog) name = GetDlgItem(dialog, 0x47c);           // cmb13
          if (dialog && !name) name = GetDlgItem(dialog, 0x480);  // edt1
          return name != nullptr;
        },
        20000));
    // Let the dialog finish its own set-up, as a person would.
    winetest::PumpMessages(100);
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &result));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  }

  // Waits for the player processes of the stage and opens them for waiting:
  // while probing the identify run and the play run started beside it;
  // while playing the play run alone (the identify run has ended already or
  // is about to).
  void FindThePlayers(Stage stage) {
    const std::string mark = stage == Stage::Playing ? "window " : "cmdline ";
    ASSERT_TRUE(WaitForLogLine(log_, mark, 20000));
    const size_t count = stage == Stage::Playing ? 1 : 2;
    std::vector<DWORD> players;
    ASSERT_TRUE(PumpUntil([&] { return (players = PlayersOf(lumivo_.dwProcessId)).size() == count; }, 10000));
    for (DWORD id : players) {
      players_.push_back(OpenProcess(SYNCHRONIZE, FALSE, id));
      ASSERT_NE(players_.back(), nullptr);
      ASSERT_EQ(WaitForSingleObject(players_.back(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
  }
  // Every player found has ended within ms.
  bool PlayersEnded(DWORD ms) {
    return WaitForMultipleObjects(static_cast<DWORD>(players_.size()), players_.data(), TRUE, ms) < WAIT_OBJECT_0 +
           players_.size();
  }

  TempDir temp_;
  PROCESS_INFORMATION lumivo_ = {};
  HWND window_ = nullptr;
  std::vector<HANDLE> players_;
  std::wstring log_ = temp_.File(L"player.log");
};

TEST_P(ProcessTest, ThePlayerEndsWithLumivo) {
  const Case& c = GetParam();
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
  const std::wstring file = temp_.File(L"clip.flv");
  std::vector<std::string> script = {"write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n"};
  if (c.stage == Stage::Probing) script.push_back("sleep 60000");
  WriteScript(file, script);

  ASSERT_NO_FATAL_FAILURE(StartLumivo());
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheDialog(file));
  ASSERT_NO_FATAL_FAILURE(FindThePlayers(c.stage));

  const ULONGLONG start = GetTickCount64();
  switch (c.ending) {
    case Ending::AltF4:
      PostMessageW(window_, WM_SYSKEYDOWN, VK_F4, 0x203E0001);  // bit 29: Alt is down
      break;
    case Ending::CloseButton:
      PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Ending::Killed:
      ASSERT_TRUE(TerminateProcess(lumivo_.hProcess, 9));
      break;
  }
  if (c.ending == Ending::Killed) {
    // The job ends it at once; the bound is for a loaded machine, and the
    // time it took is shown, not judged.
    EXPECT_TRUE(PlayersEnded(10000));
    std::cout << c.name << ": player gone " << GetTickCount64() - start << " ms after the kill\n";
    EXPECT_EQ(WaitForSingleObject(lumivo_.hProcess, 10000), WAIT_OBJECT_0);
  } else {
    ASSERT_EQ(WaitForSingleObject(lumivo_.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(lumivo_.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // Lumivo ended its player on the way out.
    EXPECT_TRUE(PlayersEnded(5000));
  }
  EXPECT_TRUE(PumpUntil([&] { return PlayersOf(lumivo_.dwProcessId).empty(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Endings, ProcessTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace lumivo
