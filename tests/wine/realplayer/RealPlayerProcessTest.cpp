// lumivo.exe as the user runs it, beside the real player, ended from
// outside while it plays: the player goes with it.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LumivoRun.h"
#include "RealPlayer.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using realplayer::Fixture;
using realplayer::PlayersOf;

constexpr uint32_t kPatienceMs = 30000;

enum class Ending { AltF4, Killed };
struct Case {
  const char* name;
  Ending ending;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RealPlayerProcess : public ::testing::TestWithParam<Case> {
 protected:
  // Members are destroyed in reverse order, so the run goes before the folder its program was
  // started from.
  realplayer::PlayerFolder folder_;
  realplayer::LumivoRun lumivo_;
};

TEST_P(RealPlayerProcess, ThePlayerEndsWithLumivo) {
  const std::wstring dir = folder_.Dir();
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(CopyFileW((testing::BinDir() + L"lumivo.exe").c_str(), (dir + L"lumivo.exe").c_str(), FALSE));
  ASSERT_TRUE(lumivo_.Start(dir + L"lumivo.exe", kPatienceMs));
  ASSERT_TRUE(lumivo_.OpenThroughTheDialog(Fixture(L"flv1_clock_80x60.flv"), kPatienceMs));
  DWORD playerId = 0;
  ASSERT_NE(lumivo_.WaitForPlayerWindow(playerId, kPatienceMs), nullptr)
      << "the player made no window inside Lumivo's";
  // Taken while the player still runs: an open handle keeps the process id from being reused, so
  // the wait below is for this very process even if it has already ended.
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, playerId);
  ASSERT_NE(player, nullptr);

  switch (GetParam().ending) {
    case Ending::AltF4:
      // Posted, not sent, so the test does not block inside the window procedure while Lumivo
      // closes.
      PostMessageW(lumivo_.MainWindow(), WM_SYSKEYDOWN, VK_F4, 0x203E0001);  // bit 29: Alt is down
      break;
    // TerminateProcess lets Lumivo run no code of its own on the way out, so the player's end
    // cannot depend on Lumivo's shutdown.
    case Ending::Killed: ASSERT_TRUE(TerminateProcess(lumivo_.Process(), 9)); break;
  }
  EXPECT_EQ(WaitForSingleObject(lumivo_.Process(), kPatienceMs), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(player, kPatienceMs), WAIT_OBJECT_0) << "the player outlived Lumivo";
  CloseHandle(player);
  EXPECT_TRUE(PlayersOf(lumivo_.ProcessId()).empty());
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Endings, RealPlayerProcess,
                         ::testing::Values(Case{"AltF4WhilePlaying", Ending::AltF4},
                                           Case{"KilledWhilePlaying", Ending::Killed}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace lumivo
