// The shortest road with the real player, for a build whose other tests do
// not run (the 32-bit one): open a clip, it plays, P pauses and resumes it,
// Stop ends the player. The player's own answers say what it does.
#include <windows.h>

#include <gtest/gtest.h>

#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::kPatienceMs;
using realplayer::PlayersOf;
using winetest::PumpMessages;
using winetest::PumpUntil;

// 55 s whose brightness tells the time (tests/fixtures/media/make_media.sh).
constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";

class RealPlayerSmokeTest : public realplayer::RealPlayerFixture {
 protected:
  const PlayerReport& Report() const { return PlayerSlaveChannel.Report(); }
  // Where the player says it is, from an answer it gives after this call.
  double AnsweredPosition() {
    // Asked here: a paused player is asked nothing. Answers come in order.
    const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
    EXPECT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs));
    const uint32_t due = Report().answers + PlayerSlaveChannel.Unanswered();
    EXPECT_TRUE(PumpUntil([&] { return Report().answers >= due; }, kPatienceMs));
    return Report().position;
  }
  bool PlayerSays(bool paused) {
    return PumpUntil([&] { return Report().pauseKnown && Report().paused == paused; }, kPatienceMs) &&
           PumpUntil([&] { return Form().PauseMenuItem.Caption() == (paused ? L"Play" : L"Pause"); }, kPatienceMs);
  }
  bool MovesPast(double seconds) {
    return PumpUntil([&] { return Report().positionKnown && Report().position >= seconds; }, kPatienceMs);
  }
};

TEST_F(RealPlayerSmokeTest, OpenPlayPauseResumeStop) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess) << "the open did not start the player";
  EXPECT_EQ(faults::CaptionOf(Hwnd()), L"Lumivo - " + realplayer::Fixture(kClock));
  const HWND video = WaitForPlayerWindow();
  ASSERT_NE(video, nullptr) << "the player's window never came inside ours";
  ASSERT_TRUE(MovesPast(1.0)) << "playback never got going";

  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PlayerSays(true)) << "P did not pause the player";
  const double paused = AnsweredPosition();
  PumpMessages(1500);  // the span the pause must hold, ended by the answers after it
  EXPECT_LT(AnsweredPosition() - paused, 0.3) << "it played on while paused";

  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PlayerSays(false)) << "P did not resume the player";
  EXPECT_TRUE(MovesPast(paused + 1.0)) << "the resumed player stood still at " << Report().position << " s";

  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, PlayerProcessInfo.dwProcessId);
  ASSERT_NE(player, nullptr);
  Form().StopMenuItem.Click();
  EXPECT_FALSE(PlayerProcess);
  EXPECT_EQ(WaitForSingleObject(player, kPatienceMs), WAIT_OBJECT_0) << "Stop left the player running";
  CloseHandle(player);
  EXPECT_TRUE(PlayersOf(GetCurrentProcessId()).empty());
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_TRUE(boxes_.Boxes().empty()) << "a box showed";
}

}  // namespace
}  // namespace lumivo
