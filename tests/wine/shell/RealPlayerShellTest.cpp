// The shell's ways in with the real mplayer.exe the packages ship: a drop,
// the media keys, the screen kept on exactly while it runs (it ends by
// itself at the end of a clip), and lumivo.exe given a file to open.
// Under Wine its picture is not visible in our window, so the player is
// watched through itself: its window, its process, the frames it saves.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "LumivoRun.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"
#include "StandInSupport.h"
#include "WindowRects.h"

namespace lumivo {
namespace {
using realplayer::Fixture;
using realplayer::ForeignChildOf;
using realplayer::PlayersOf;
using winetest::PumpMessages;
using winetest::PumpUntil;

// 55 s whose brightness tells the time (tests/fixtures/media/make_media.sh).
constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";
// 0.6 s: the player is done with it almost at once.
constexpr wchar_t kShortClip[] = L"flv1_320x240.flv";
using realplayer::kPatienceMs;

bool HeldAwake() {
  // Without ES_CONTINUOUS the call leaves the lasting state as it was.
  const EXECUTION_STATE state = SetThreadExecutionState(ES_SYSTEM_REQUIRED);
  const EXECUTION_STATE held = ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;
  return (state & held) == held;
}

void Drop(HWND window, const std::wstring& file) {
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + (file.size() + 2) * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  CopyMemory(drop + 1, file.c_str(), file.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

LRESULT AppCommand(HWND window, int command) {
  return SendMessageW(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window),
                      MAKELPARAM(0, command | FAPPCOMMAND_KEY));
}

// Where the player says it is, from an answer it gives after this call.
double AnsweredPosition() {
  // Asked here: a paused player is asked nothing. Answers come in order.
  const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
  EXPECT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs));
  const uint32_t due = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
  EXPECT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Report().answers >= due; }, kPatienceMs));
  EXPECT_TRUE(PlayerSlaveChannel.Report().positionKnown);
  return PlayerSlaveChannel.Report().position;
}

using RealPlayerShellTest = realplayer::RealPlayerFixture;

TEST_F(RealPlayerShellTest, ADroppedClipPlaysAndTheMediaKeysPauseResumeAndStopIt) {
  Drop(Hwnd(), Fixture(kClock));
  ASSERT_TRUE(PlayerProcess);
  EXPECT_TRUE(HeldAwake());
  const HWND video = WaitForPlayerWindow();
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Position(video) >= 1.0; }, kPatienceMs)) << "playback never got going";

  // Play/Pause as an app command pauses, as a key resumes; the player's own
  // answers say where it stands.
  EXPECT_EQ(AppCommand(Hwnd(), APPCOMMAND_MEDIA_PLAY_PAUSE), TRUE);
  EXPECT_TRUE(PumpUntil([&] { return live_.Form().PauseMenuItem.Caption() == L"Play"; }, kPatienceMs));
  EXPECT_TRUE(HeldAwake());
  const double paused = AnsweredPosition();
  PumpMessages(2000);  // the span the pause must hold, ended by the answers after it
  const double stillAt = AnsweredPosition();
  EXPECT_LT(stillAt - paused, 0.3) << "it played on while paused, from " << paused << " s to " << stillAt << " s";
  SendMessageW(Hwnd(), WM_KEYDOWN, VK_MEDIA_PLAY_PAUSE, 1);
  EXPECT_TRUE(PumpUntil([&] { return live_.Form().PauseMenuItem.Caption() == L"Pause"; }, kPatienceMs));
  // Resumed: its clock moves on, however slowly a busy machine lets it play.
  EXPECT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Report().position >= stillAt + 2.0; }, kPatienceMs))
      << "the resume was lost: still at " << PlayerSlaveChannel.Report().position << " s";
  // Seen from outside too, in a frame it saves after that answer.
  EXPECT_GE(Position(video), stillAt + 1.5);

  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, PlayerProcessInfo.dwProcessId);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(AppCommand(Hwnd(), APPCOMMAND_MEDIA_STOP), TRUE);
  EXPECT_EQ(WaitForSingleObject(player, kPatienceMs), WAIT_OBJECT_0);
  CloseHandle(player);
  EXPECT_FALSE(HeldAwake());
}

TEST_F(RealPlayerShellTest, TheScreenMaySleepAgainOnceThePlayerIsDoneWithTheClip) {
  TPlayFormTestAccess::Open(live_.Form(), Fixture(kShortClip));
  ASSERT_TRUE(PlayerProcess);
  EXPECT_TRUE(HeldAwake());
  // Lumivo notices the end of the clip by itself and comes to rest.
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, kPatienceMs)) << "the end of the clip went unnoticed";
  EXPECT_TRUE(PumpUntil([] { return !HeldAwake(); }, 10000));
}

// lumivo.exe as a process of its own; ended, with any player it started,
// however the test goes.
struct LumivoProcess {
  PROCESS_INFORMATION info = {};
  ~LumivoProcess() {
    if (!info.hProcess) return;
    for (DWORD pid : PlayersOf(info.dwProcessId)) {
      if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
        TerminateProcess(p, 1);
        CloseHandle(p);
      }
    }
    TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
};

TEST(RealPlayerCommandLine, LumivoExeGivenAFileOpensAndPlaysIt) {
  realplayer::PlayerFolder folder;
  ASSERT_FALSE(folder.Dir().empty());
  ASSERT_TRUE(
      CopyFileW((lumivo::testing::BinDir() + L"lumivo.exe").c_str(), (folder.Dir() + L"lumivo.exe").c_str(), FALSE));
  const std::wstring clip = folder.Dir() + L"clock \u00e9t\u00e9.flv";
  ASSERT_TRUE(CopyFileW(Fixture(kClock).c_str(), clip.c_str(), FALSE));

  std::wstring command = L"\"" + folder.Dir() + L"lumivo.exe\" \"" + clip + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  LumivoProcess lumivo;
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.Dir().c_str(),
                             &startup, &lumivo.info));
  HWND main = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        main = realplayer::TopWindowOf(lumivo.info.dwProcessId, L"LumivoForm");
        return main && faults::CaptionOf(main) == L"Lumivo - " + clip;
      },
      kPatienceMs));
  const HWND videoArea = winetest::VideoAreaOf(main);
  ASSERT_NE(videoArea, nullptr) << "no video area in Lumivo's window";
  // Seen from here Lumivo's own windows are foreign too: the player's is the
  // one in the video area that Lumivo does not own.
  DWORD owner = 0;
  ASSERT_TRUE(PumpUntil(
      [&] { return ForeignChildOf(videoArea, &owner) != nullptr && owner != lumivo.info.dwProcessId; },
      kPatienceMs))
      << "no player window inside Lumivo's video area";
  // 80 by 60: the minimums, then 4:3, for the video area; the strip's rows
  // come under it. The window is sized once the identify run has answered,
  // which the play run beside it may not have waited for.
  PumpUntil([&] { return winetest::ChildBounds(videoArea) == winetest::Bounds{0, 0, 640, 480}; }, kPatienceMs);
  EXPECT_EQ(winetest::ChildBounds(videoArea), (winetest::Bounds{0, 0, 640, 480}));
  EXPECT_EQ(winetest::ClientBounds(main), (winetest::Bounds{0, 0, 640, 480 + StripHeight(winetest::ScreenDpi())}));
  // The identify run has ended, or is about to.
  std::vector<DWORD> players;
  PumpUntil([&] { return (players = PlayersOf(lumivo.info.dwProcessId)).size() == 1; }, kPatienceMs);
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(owner, players[0]);
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, players[0]);
  ASSERT_NE(player, nullptr);

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(lumivo.info.hProcess, kPatienceMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(player, kPatienceMs), WAIT_OBJECT_0) << "the player outlived Lumivo";
  CloseHandle(player);
}

}  // namespace
}  // namespace lumivo
