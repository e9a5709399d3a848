// The watch wakes a thread that blocks in GetMessage for what the player
// writes and for its end. Nothing else wakes that loop but a guard timer,
// so a watch that missed either leaves the loop to the guard.
#include "PlayerWatch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

constexpr UINT kGuardMs = 20000;
constexpr char kSizes[] = "write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n";

bool guarded = false;
void CALLBACK Guard(HWND, UINT, UINT_PTR, DWORD) { guarded = true; }

// GetMessage, blocking, until done or the guard fires.
bool LoopUntil(const std::function<bool()>& done) {
  guarded = false;
  const UINT_PTR guard = SetTimer(nullptr, 0, kGuardMs, &Guard);
  MSG message;
  while (!done() && !guarded && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KillTimer(nullptr, guard);
  return done();
}

class PlayerWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_ = CreateWindowExW(0, L"STATIC", L"canvas", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(canvas_, nullptr);
  }
  void TearDown() override {
    EndPlayer();
    DestroyWindow(canvas_);
    EXPECT_TRUE(PumpUntil([] { return CountOwnPlayerProcesses() == 0; }, 30000));
  }
  bool Start(const std::string& play) {
    const std::wstring media = temp_.File(L"clip.flv");
    if (!WriteScript(media, {kSizes, play})) return false;
    ScopedEnv env(L"LUMIVO_STANDIN_LOG", temp_.File(L"player.log"));
    PlayRequest request;
    request.player = BinDir() + L"mplayer.exe";
    request.directory = BinDir();
    request.host = canvas_;
    request.fileName = media;
    return StartPlayer(request) && WatchPlayer([this] {
             ++heard_;
             PlayerSlaveChannel.Drain();
             ended_ = PlayerHasEnded(exit_);
           });
  }
  const PlayerReport& Report() const { return PlayerSlaveChannel.Report(); }

  TempDir temp_;
  HWND canvas_ = nullptr;
  int heard_ = 0;
  bool ended_ = false;
  PlayerExit exit_;
};

TEST_F(PlayerWatchTest, AnswersAndTheEndWakeABlockedLoop) {
  ASSERT_TRUE(Start("play length 4000"));
  ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kPaused));
  EXPECT_TRUE(LoopUntil([&] { return Report().pauseKnown; })) << "the answer was not heard";
  EXPECT_FALSE(Report().paused);
  ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kLength));
  EXPECT_TRUE(LoopUntil([&] { return Report().lengthKnown; })) << "the second answer was not heard";
  ASSERT_TRUE(LoopUntil([&] { return ended_; })) << "the end was not heard";
  EXPECT_EQ(0u, exit_.code);
}

TEST_F(PlayerWatchTest, ACrashIsHeardWithItsCode) {
  ASSERT_TRUE(Start("play crashafter 1000"));
  ASSERT_TRUE(LoopUntil([&] { return ended_; })) << "the end was not heard";
  EXPECT_EQ(3u, exit_.code);
}

// Unwatched, the player is heard no more: no call reaches a form that let go.
TEST_F(PlayerWatchTest, NothingIsHeardAfterUnwatch) {
  ASSERT_TRUE(Start("play length 1000"));
  ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kPaused));
  ASSERT_TRUE(LoopUntil([&] { return Report().pauseKnown; }));
  UnwatchPlayer();
  const int before = heard_;
  ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kLength));
  // Its exit is the positive sign: polled here, not heard.
  ASSERT_TRUE(PumpUntil(
      [] {
        PlayerExit exit;
        return PlayerHasEnded(exit);
      },
      30000));
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(before, heard_);
}

}  // namespace
}  // namespace lumivo
