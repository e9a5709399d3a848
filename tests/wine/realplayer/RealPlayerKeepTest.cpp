// The real player resumes a file where it was left, changes speed with the
// pitch kept by its scaletempo filter, and steps one frame while paused:
// judged by its own answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "FaultSupport.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::AnsweredAfterNow;
using realplayer::kPatienceMs;
using winetest::PumpUntil;

constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";  // 55 s, 10 frames a second
constexpr wchar_t kOther[] = L"flv1_320x240.flv";

class RealPlayerKeepTest : public realplayer::RealPlayerFixture {
 protected:
  // The window in use: after Exit, the one started in its place.
  TPlayForm& Current() { return next_ ? next_->Form() : Form(); }
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  bool OpenAndPlay(const wchar_t* name = kClock) {
    TPlayFormTestAccess::Open(Current(), realplayer::Fixture(name));
    return PlayerProcess && PumpUntil([&] { return Report().positionKnown && Report().pauseKnown; }, kPatienceMs);
  }
  bool PlayAt(double seconds) {
    return PlayerSlaveChannel.Seek(seconds) &&
           PumpUntil([&] { return !PlayerSlaveChannel.SeekPending() && Report().position >= seconds - 1; },
                     kPatienceMs);
  }
  // Exit, then Lumivo started again (a new window reads the history afresh).
  void ExitAndStartAgain() {
    const HWND closing = Current().Handle();
    Current().ExitMenuItem.Click();
    EXPECT_FALSE(IsWindow(closing));
    next_ = std::make_unique<faults::LiveForm>();
    ASSERT_NE(next_->Hwnd(), nullptr);
    // A new window takes its program's folder; the real player is in ours.
    AppDir = folder_.Dir();
  }

  std::unique_ptr<faults::LiveForm> next_;
};

// Left at about 0:33 it starts near 0:31, however it was left, and Home
// takes it to 0:00; left at 0:05 it starts from the beginning.
TEST_F(RealPlayerKeepTest, AFileLeftPartwayResumesTwoSecondsBack) {
  const struct {
    const char* name;
    double at;
    std::function<void()> leave;
  } ways[] = {
      {"Stop", 33, [this] { Current().StopMenuItem.Click(); }},
      {"Stop early", 5, [this] { Current().StopMenuItem.Click(); }},
      {"another open", 33, [this] { ASSERT_TRUE(OpenAndPlay(kOther)); }},
      {"Exit", 33, [this] { ExitAndStartAgain(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(OpenAndPlay());
    ASSERT_TRUE(PlayAt(way.at));
    ASSERT_TRUE(AnsweredAfterNow());
    way.leave();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OpenAndPlay());
    if (way.at > 10) {
      EXPECT_GE(Report().position, way.at - 3.5) << "started at " << Report().position;
      EXPECT_LE(Report().position, way.at) << "started at " << Report().position;
      EXPECT_EQ(Current().TimeLabel.Text().rfind(L"Resumed at 0:3", 0), 0u);
      Current().FromStartMenuItem.Click();
      EXPECT_TRUE(PumpUntil([&] { return !PlayerSlaveChannel.SeekPending() && Report().position < 2; }, kPatienceMs))
          << "Home left it at " << Report().position;
    } else {
      EXPECT_LT(Report().position, 2) << "started at " << Report().position;
    }
    Current().StopMenuItem.Click();
  }
}

// ] four times: twice as fast, measured over 3 s; Backspace: normal again.
TEST_F(RealPlayerKeepTest, FasterFourTimesPlaysTwiceAsFastAndBackspaceBringsItBack) {
  ASSERT_TRUE(OpenAndPlay());
  ASSERT_TRUE(PlayAt(2));
  auto rate = [&] {
    const double from = Report().position;
    const ULONGLONG began = GetTickCount64();
    PumpUntil([&] { return GetTickCount64() - began >= 3000; }, 20000);  // a measured span
    if (!AnsweredAfterNow()) return -1.0;
    return (Report().position - from) * 1000.0 / static_cast<double>(GetTickCount64() - began);
  };
  for (int i = 0; i < 4; ++i) Form().FasterMenuItem.Click();
  EXPECT_NE(Form().TimeLabel.Text().find(L"2x"), std::wstring::npos);
  ASSERT_TRUE(AnsweredAfterNow());
  const double fast = rate();
  EXPECT_GE(fast, 1.6);
  EXPECT_LE(fast, 2.4);
  Form().NormalSpeedMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  const double normal = rate();
  EXPECT_GE(normal, 0.7);
  EXPECT_LE(normal, 1.3);
  ASSERT_TRUE(PlayerProcess) << "the player ended";
}

// . while paused: one frame on, still paused.
TEST_F(RealPlayerKeepTest, NextFrameWhilePausedMovesOneFrameAndStaysPaused) {
  ASSERT_TRUE(OpenAndPlay());
  ASSERT_TRUE(PlayAt(5));
  Form().PauseMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  ASSERT_TRUE(Report().paused);
  const double at = Report().position;
  Form().FrameStepMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_TRUE(Report().paused) << "it played on";
  EXPECT_GT(Report().position, at + 0.05) << "no frame on";
  EXPECT_LT(Report().position, at + 0.25) << "more than a frame on";
}

// PgDn and PgUp walk the folder in the order a file manager shows it,
// clip10 after clip2; the broken clip3 gives its message and is passed over
// from then on; at either end nothing happens.
TEST_F(RealPlayerKeepTest, NextAndPreviousFileWalkTheFolderInNaturalOrder) {
  const std::wstring dir = folder_.Dir() + L"walk\\";
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(realplayer::Fixture(kClock).c_str(), (dir + L"clip1.flv").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(realplayer::Fixture(kOther).c_str(), (dir + L"clip2.flv").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(realplayer::Fixture(L"flv1_clock_tone_80x60.flv").c_str(), (dir + L"clip10.flv").c_str(),
                        FALSE));
  HANDLE broken = CreateFileW((dir + L"clip3.flv").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(broken, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(broken, "not a video at all\n", 19, &written, nullptr);
  CloseHandle(broken);

  auto playing = [&](const wchar_t* name) {
    return PumpUntil([&] { return PlayerProcess && Form().CurrentFile() == dir + name && Report().positionKnown; },
                     kPatienceMs);
  };
  TPlayFormTestAccess::Open(Form(), dir + L"clip1.flv");
  ASSERT_TRUE(playing(L"clip1.flv"));
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(playing(L"clip2.flv"));
  const size_t boxes = boxes_.Boxes().size();
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return boxes_.Boxes().size() > boxes; }, kPatienceMs)) << "clip3 gave no message";
  EXPECT_FALSE(PlayerProcess);
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(playing(L"clip10.flv")) << "clip3 was not passed over";
  // At the end nothing happens: still clip10 after the player answered again.
  Form().NextFileMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_EQ(Form().CurrentFile(), dir + L"clip10.flv");
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(playing(L"clip2.flv"));
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(playing(L"clip1.flv"));
  Form().PreviousFileMenuItem.Click();
  ASSERT_TRUE(AnsweredAfterNow());
  EXPECT_EQ(Form().CurrentFile(), dir + L"clip1.flv");
  EXPECT_EQ(boxes_.Boxes().size(), boxes + 1) << "a message too many";
  Form().StopMenuItem.Click();
}

}  // namespace
}  // namespace lumivo
