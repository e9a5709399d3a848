// Lumivo hears the stand-in player: its answers drive the menu, its own end
// brings the window back to rest, floods cost bounded memory, and no
// request made during an open starts a second one.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using faults::CaptionOf;
using faults::CountLogLines;
using faults::IdleCaption;
using faults::WaitForLogLine;

constexpr uint32_t kPatienceMs = 30000;
constexpr char kSizes[] = "write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n";

class PlayerChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(live_.Hwnd(), nullptr); }
  void TearDown() override {
    if (IsWindow(live_.Hwnd())) TPlayFormTestAccess::Stop(Form());
    EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs)) << "a player outlived its test";
  }
  TPlayForm& Form() { return live_.Form(); }
  // A clip whose player does what the play lines say.
  std::wstring Clip(const wchar_t* name, std::vector<std::string> lines) {
    const std::wstring file = temp_.File(name);
    lines.insert(lines.begin(), kSizes);
    EXPECT_TRUE(WriteScript(file, lines));
    return file;
  }
  // Everything posted to the window before now has run: a box or an open
  // it started has come and gone.
  bool LaterMessageHandled() {
    bool handled = false;
    Form().Post([&] { handled = true; });
    return PumpUntil([&] { return handled; }, kPatienceMs);
  }
  bool CaptionBecomes(const wchar_t* caption) {
    return PumpUntil([&] { return Form().PauseMenuItem.Caption() == caption; }, kPatienceMs);
  }
  void ExpectIdle() {
    EXPECT_FALSE(PlayerProcess);
    EXPECT_EQ(CaptionOf(live_.Hwnd()), IdleCaption());
    EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
    EXPECT_EQ(Form().GetColor(), TPlayFormTestAccess::IdleColor(Form()));
    EXPECT_TRUE(Form().CurrentFile().empty());
  }

  TempDir temp_;
  const std::wstring log_ = temp_.File(L"player.log");
  ScopedEnv env_{L"LUMIVO_STANDIN_LOG", log_};
  faults::LiveForm live_;
};

TEST_F(PlayerChannelTest, ThePlayersOwnEndIsNoticed) {
  const struct {
    const char* name;
    const char* play;
    const wchar_t* message;  // null: no box
  } endings[] = {
      {"end of the clip", "play length 1500", nullptr},
      {"crash", "play crashafter 1500", L"The player stopped unexpectedly (exit code 3)."},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    winetest::DialogCatcher boxes(60000);
    if (ending.message) boxes.Expect(winetest::Answer::Ok);
    const std::wstring clip = Clip(L"ends.flv", {ending.play});
    TPlayFormTestAccess::Open(Form(), clip);
    ASSERT_TRUE(PlayerProcess);
    const int width = Form().ClientWidth(), height = Form().ClientHeight();
    ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, kPatienceMs)) << "the end went unnoticed";
    if (ending.message) {
      ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes().empty(); }, kPatienceMs));
      EXPECT_EQ(boxes.Boxes()[0].text, ending.message);
      EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
      EXPECT_EQ(boxes.Boxes()[0].icon, winetest::IconKind::Error);
    } else {
      ASSERT_TRUE(LaterMessageHandled());
      EXPECT_TRUE(boxes.Boxes().empty());
    }
    ExpectIdle();
    EXPECT_FALSE(Form().ScreenSleepRefused()) << "the screen may sleep again";
    EXPECT_EQ(Form().ClientWidth(), width);
    EXPECT_EQ(Form().ClientHeight(), height);
  }
}

TEST_F(PlayerChannelTest, PAfterTheEndOfAClipPlaysItAgainButNotAfterStop) {
  const std::wstring clip = Clip(L"again.flv", {"play length 1000"});
  TPlayFormTestAccess::Open(Form(), clip);
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, kPatienceMs));
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(PlayerProcess) << "P did not play the clip again";
  EXPECT_EQ(Form().CurrentFile(), clip);
  // The second player plays: it made its window and answers.
  EXPECT_TRUE(PumpUntil([&] { return CountLogLines(log_, "window ") == 2u; }, kPatienceMs));
  EXPECT_TRUE(PumpUntil([] { return PlayerSlaveChannel.Report().pauseKnown; }, kPatienceMs));
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Pause");
  EXPECT_EQ(CountLogLines(log_, "cmdline "), 4u) << "probe, play, probe, play:\n" << ::testing::PrintToString(ReadLines(log_));

  // After Stop, P asks for a file as before.
  Form().StopMenuItem.Click();
  winetest::DialogCatcher boxes;
  boxes.ExpectOpenDialogCancel();
  Form().PauseMenuItem.Click();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].kind, winetest::BoxKind::OpenDialog);
  EXPECT_FALSE(PlayerProcess);
}

TEST_F(PlayerChannelTest, APauseDuringTheStartStallIsNotLost) {
  TPlayFormTestAccess::Open(Form(), Clip(L"stall.flv", {"play stall 3000"}));
  ASSERT_TRUE(WaitForLogLine(log_, "stall ", kPatienceMs));
  Form().PauseMenuItem.Click();
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Pause") << "the caption moved before the player said anything";
  ASSERT_TRUE(CaptionBecomes(L"Play")) << "the pause was lost";
  EXPECT_EQ(CountLogLines(log_, "paused "), 1u);
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(CaptionBecomes(L"Pause"));
  EXPECT_EQ(CountLogLines(log_, "playing "), 1u);
  // Asked after both, answered after both.
  ASSERT_TRUE(LaterMessageHandled());
  const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
  ASSERT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs));
  const uint32_t due = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
  ASSERT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Report().answers >= due; }, kPatienceMs));
  EXPECT_EQ(CountLogLines(log_, "slave pause"), 2u) << "each P exactly once";
  EXPECT_EQ(KeyLines(log_).size(), 2u) << "and nothing else for them";
}

TEST_F(PlayerChannelTest, FloodsAreDrainedWithBoundedMemory) {
  const struct {
    const char* name;
    const char* play;
  } floods[] = {{"many lines", "play flood 20000000"}, {"one line without end", "play longline 20000000"}};
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.name);
    DeleteFileW(log_.c_str());
    TPlayFormTestAccess::Open(Form(), Clip(L"flood.flv", {flood.play}));
    ASSERT_TRUE(PlayerProcess);
    const size_t before = faults::PrivateBytes();
    size_t most = before;
    ASSERT_TRUE(PumpUntil(
        [&] {
          const size_t now = faults::PrivateBytes();
          if (now > most) most = now;
          return CountLogLines(log_, "flood done") > 0;
        },
        120000))
        << "the player could not write its output";
    EXPECT_LT(most - before, 8u << 20) << "20 MB of output took " << (most - before) << " bytes";
    // It still answers, and we still hear it.
    Form().PauseMenuItem.Click();
    EXPECT_TRUE(CaptionBecomes(L"Play"));
    TPlayFormTestAccess::Stop(Form());
  }
}

TEST_F(PlayerChannelTest, ARequestDuringAnOpenStartsNoSecondOne) {
  const std::wstring first = Clip(L"first.flv", {});
  const std::wstring slow = temp_.File(L"slow.flv");
  ASSERT_TRUE(WriteScript(slow, {"sleep 1500", kSizes}));
  winetest::DialogCatcher boxes(60000);
  bool asked = false;
  // Run by the open's own message pumping, while it probes.
  Form().Post([&] {
    asked = true;
    Form().PauseMenuItem.Click();
    Form().OpenMenuItem.Click();
    Form().FormDropFiles(&Form(), {first});
  });
  TPlayFormTestAccess::Open(Form(), slow);
  ASSERT_TRUE(asked) << "the requests never ran during the open";
  // A request the open let through would have run before this.
  ASSERT_TRUE(LaterMessageHandled());
  EXPECT_TRUE(boxes.Boxes().empty()) << "a dialog or box came up";
  ASSERT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), slow);
  EXPECT_EQ(faults::PlayersOf(GetCurrentProcessId()).size(), 1u);
  // P was no open: it waited for the player, which paused on it, once.
  EXPECT_TRUE(CaptionBecomes(L"Play")) << "the P given during the open was lost";
  EXPECT_EQ(CountLogLines(log_, "slave pause"), 1u);
  EXPECT_EQ(CountLogLines(log_, "cmdline "), 2u) << "one probe and one play";
  Form().StopMenuItem.Click();
  EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs));
}

// A file handed over by a second start while an open runs is not lost: the
// last one handed over opens once that open is over, the others never.
TEST_F(PlayerChannelTest, AFileHandedOverDuringAnOpenOpensAfterIt) {
  const std::wstring skipped = Clip(L"skipped.flv", {});
  const std::wstring last = Clip(L"last.flv", {});
  const std::wstring slow = temp_.File(L"slow.flv");
  ASSERT_TRUE(WriteScript(slow, {"sleep 1500", kSizes}));
  winetest::DialogCatcher boxes(60000);
  bool handed = false;
  Form().Post([&] {
    handed = true;
    Form().OpenFromCommandLine(skipped);
    Form().OpenFromCommandLine(last);
  });
  TPlayFormTestAccess::Open(Form(), slow);
  ASSERT_TRUE(handed) << "nothing was handed over during the open";
  ASSERT_TRUE(LaterMessageHandled());
  EXPECT_TRUE(boxes.Boxes().empty()) << "a dialog or box came up";
  ASSERT_TRUE(PlayerProcess);
  EXPECT_EQ(Form().CurrentFile(), last);
  for (const std::string& line : ReadLines(log_)) {
    EXPECT_EQ(line.find("skipped.flv"), std::string::npos) << line;
  }
  Form().StopMenuItem.Click();
  EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs));
}

// Up, Down and M given while the file opens wait until the player has said
// what sound it has, then reach it once each, in order.
TEST_F(PlayerChannelTest, SoundKeysDuringAnOpenReachThePlayerOnceEachInOrder) {
  const std::wstring slow = temp_.File(L"slow.flv");
  ASSERT_TRUE(WriteScript(slow, {"sleep 1500", kSizes, "play volume 40"}));
  bool pressed = false;
  // Run by the open's own message pumping, while it probes.
  Form().Post([&] {
    pressed = true;
    const WPARAM keys[] = {VK_UP, VK_UP, VK_DOWN, 'M', 'M', 'M'};
    for (WPARAM vk : keys) {
      SendMessageW(live_.Hwnd(), WM_KEYDOWN, vk, 1);
      SendMessageW(live_.Hwnd(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    }
  });
  TPlayFormTestAccess::Open(Form(), slow);
  ASSERT_TRUE(pressed) << "the keys never came during the open";
  ASSERT_TRUE(PlayerProcess);
  const std::vector<std::string> expected = {"volume 45", "volume 50", "volume 45", "mute on", "mute off", "mute on"};
  auto sound = [&] {
    std::vector<std::string> lines;
    for (const std::string& line : ReadLines(log_)) {
      if (line.rfind("volume ", 0) == 0 || line.rfind("mute ", 0) == 0) lines.push_back(line);
    }
    return lines;
  };
  ASSERT_TRUE(PumpUntil([&] { return sound().size() >= expected.size(); }, kPatienceMs)) << sound().size();
  // Its answers to questions asked after them all: a late double would show.
  const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
  ASSERT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs));
  const uint32_t due = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
  ASSERT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Report().answers >= due; }, kPatienceMs));
  EXPECT_EQ(sound(), expected);
  EXPECT_TRUE(PumpUntil([&] { return Form().MuteButton.Checked(); }, kPatienceMs));
}

}  // namespace
}  // namespace lumivo
