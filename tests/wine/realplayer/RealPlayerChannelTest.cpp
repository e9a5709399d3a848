// What the real player itself says about a playback: a pause given the
// moment its window shows is not lost, the menu says what the player says,
// and a clip that ends by itself brings the window back to rest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::Fixture;
using realplayer::ForeignChildOf;
using realplayer::kPatienceMs;
using winetest::PumpMessages;
using winetest::PumpUntil;

constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";  // 55 s
constexpr wchar_t kShort[] = L"flv1_320x240.flv";      // 0.6 s

class RealPlayerChannelTest : public realplayer::RealPlayerFixture {
 protected:
  bool CaptionBecomes(const wchar_t* caption) {
    return PumpUntil([&] { return Form().PauseMenuItem.Caption() == caption; }, kPatienceMs);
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
  // How far the player's own position moved while it answered for at least
  // three seconds more: a pause that holds is still after all of them.
  double MovedOverThreeSeconds() {
    const double before = AnsweredPosition();
    PumpMessages(3000);  // the span a pause must hold, ended by the answers after it
    return AnsweredPosition() - before;
  }
  // Whether the player's own position moves `seconds` past where it stands
  // now, however slowly a busy machine lets it play; `playedFor` gets how
  // long that took, as a wall clock sees it.
  bool MovesOn(double seconds, double& moved, double& playedFor) {
    const double before = AnsweredPosition();
    const ULONGLONG start = GetTickCount64();
    const bool on = PumpUntil(
        [&] {
          const PlayerReport& report = PlayerSlaveChannel.Report();
          return report.positionKnown && report.position >= before + seconds;
        },
        kPatienceMs);
    playedFor = (GetTickCount64() - start) / 1000.0;
    moved = PlayerSlaveChannel.Report().position - before;
    return on;
  }
};

TEST_F(RealPlayerChannelTest, PTheMomentItsWindowShowsPausesAndTheNextPResumes) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  // Its window, not yet its answer: under Wine the player then looks at no
  // message for seconds while its video output starts.
  ASSERT_TRUE(PumpUntil([&] { return ForeignChildOf(Hwnd()) != nullptr; }, kPatienceMs));
  Form().PauseMenuItem.Click();
  EXPECT_TRUE(CaptionBecomes(L"Play")) << "the player never said it paused";
  // The player's own clock: still while paused, on again once resumed.
  const double paused = MovedOverThreeSeconds();
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play") << "the player resumed by itself";
  EXPECT_LT(paused, 0.3) << "it played on while it said it was paused";

  Form().PauseMenuItem.Click();
  EXPECT_TRUE(CaptionBecomes(L"Pause")) << "the player never said it resumed";
  double moved = 0, playedFor = 0;
  EXPECT_TRUE(MovesOn(2.0, moved, playedFor)) << "the resume was lost: " << moved << " s in " << playedFor << " s";
  // Played, not skipped: its clock never runs ahead of the wall's.
  EXPECT_LT(moved, playedFor + 1.0);
  // Seen from outside too: a frame the player saves well after the resume.
  const HWND video = ForeignChildOf(Hwnd());
  ASSERT_NE(video, nullptr);
  EXPECT_GT(Position(video), 1.5);
}

TEST_F(RealPlayerChannelTest, AClipThatEndsBringsTheIdleWindowAndPPlaysItAgain) {
  Open(kShort);
  ASSERT_TRUE(PlayerProcess);
  const int width = Form().ClientWidth(), height = Form().ClientHeight();
  const DWORD first = PlayerProcessInfo.dwProcessId;
  // Noticed by the window itself, with no Stop from anyone.
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, kPatienceMs)) << "the end of the clip went unnoticed";
  EXPECT_TRUE(boxes_.Boxes().empty()) << "the end of a clip is no error";
  EXPECT_EQ(faults::CaptionOf(Hwnd()).rfind(L"Lumivo - ", 0), 0u);
  EXPECT_EQ(faults::CaptionOf(Hwnd()).find(kShort), std::wstring::npos) << "the caption still names the file";
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_EQ(Form().GetColor(), TPlayFormTestAccess::IdleColor(Form()));
  EXPECT_EQ(Form().ClientWidth(), width);
  EXPECT_EQ(Form().ClientHeight(), height);

  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PlayerProcess) << "P did not play the clip again";
  EXPECT_NE(PlayerProcessInfo.dwProcessId, first);
  EXPECT_EQ(Form().CurrentFile(), Fixture(kShort));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
}  // namespace lumivo
