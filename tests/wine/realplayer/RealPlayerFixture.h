// A real main window whose AppDir is a folder of its own with the real
// player in it, for the tests that drive the real player in-process. Every
// box that shows up is caught, so none can hang a test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayer.h"

namespace lumivo::realplayer {

// Generous: a busy machine may be slow, a broken one never gets there.
inline constexpr uint32_t kPatienceMs = 30000;

// A round of questions asked now by the test itself (a paused player is
// asked nothing) has been answered, and no seek waits: the player answers
// in order, so everything sent to it before now has been taken.
inline bool AnsweredAfterNow() {
  const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
  if (!winetest::PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs)) return false;
  const uint32_t due = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
  return winetest::PumpUntil(
      [&] { return PlayerSlaveChannel.Report().answers >= due && !PlayerSlaveChannel.SeekPending(); }, kPatienceMs);
}

class RealPlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Dir().empty()) << "no real player beside the tests (bin\\realplayer\\mplayer.exe)";
    ASSERT_NE(live_.Hwnd(), nullptr);
    AppDir = folder_.Dir();
  }
  void TearDown() override {
    if (IsWindow(live_.Hwnd())) TPlayFormTestAccess::Stop(Form());
    EXPECT_TRUE(winetest::PumpUntil([] { return PlayersOf(GetCurrentProcessId()).empty(); }, kPatienceMs))
        << "a player outlived its test";
  }

  TPlayForm& Form() { return live_.Form(); }
  HWND Hwnd() const { return live_.Hwnd(); }

  // Opens the fixture the way the Open command does after its dialog.
  void Open(const std::wstring& name) { TPlayFormTestAccess::Open(Form(), Fixture(name)); }

  // The player's own window inside ours, once it has made it and its main
  // loop looks at messages (under Wine it stalls for seconds while its
  // video output starts).
  HWND WaitForPlayerWindow() {
    HWND found = nullptr;
    const bool ready = winetest::PumpUntil(
        [&] {
          DWORD owner = 0;
          found = ForeignChildOf(Hwnd(), &owner);
          DWORD_PTR result = 0;
          return found != nullptr && owner == PlayerProcessInfo.dwProcessId && IsWindowVisible(found) &&
                 SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
        },
        kPatienceMs);
    return ready ? found : nullptr;
  }

  // Where playback stands; -1 when the player saved no frame in time.
  double Position(HWND playerWindow) {
    double seconds = -1;
    std::string why;
    const bool read = winetest::PumpUntil(
        [&] { return ReadPlayPosition(playerWindow, folder_.Dir(), seconds, &why); }, kPatienceMs);
    EXPECT_TRUE(read) << why;
    return read ? seconds : -1;
  }

  PlayerFolder folder_;
  faults::LiveForm live_;
  winetest::DialogCatcher boxes_{60000};
};

}  // namespace lumivo::realplayer
