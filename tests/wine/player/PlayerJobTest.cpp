// The job that ends our players with us holds the players and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "LaunchProcess.h"
#include "PlayerLaunch.h"
#include "PlayerProcesses.h"
#include "PlayerState.h"
#include "Pump.h"
#include "StandInSupport.h"
#include "TempDir.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

// Whether the process is in a job; a failed question fails the test.
bool InAnyJob(HANDLE process) {
  BOOL in = FALSE;
  EXPECT_TRUE(IsProcessInJob(process, nullptr, &in)) << "error " << GetLastError();
  return in != FALSE;
}

// Under Wine a player may be the first process that needs a desktop, and
// then it starts the desktop's own process. Were that one in our job, our
// end would kill the desktop and every window program on it.
TEST(PlayerJob, HoldsThePlayerButNotWhatThePlayerStarts) {
  TempDir temp;
  const std::wstring script = temp.File(L"long.flv");
  ASSERT_TRUE(WriteScript(script, {"sleep 60000"}));
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  // cmd.exe stands for a player that starts a process of its own: here the
  // stand-in, which sleeps a minute.
  const std::wstring command =
      L"\"" + std::wstring(system) + L"\\cmd.exe\" /c \"" + BuildProbeCommandLine(BinDir(), script) + L"\"";
  ASSERT_TRUE(LaunchPlayer(command, BinDir()));
  HANDLE player = PlayerProcessInfo.hProcess;
  std::vector<DWORD> started;
  ASSERT_TRUE(winetest::PumpUntil([&] { return !(started = winetest::PlayersOf(PlayerProcessInfo.dwProcessId)).empty(); },
                                  30000))
      << "the player started nothing";
  HANDLE child = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started[0]);
  ASSERT_NE(child, nullptr);

  EXPECT_TRUE(InAnyJob(player)) << "the player is not in the job";
  EXPECT_FALSE(InAnyJob(child)) << "what the player started was caught in the job";

  TerminateProcess(child, 1);
  TerminateProcess(player, 1);
  EXPECT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(player, 10000), WAIT_OBJECT_0);
  CloseHandle(child);
  CloseHandle(player);
  PlayerProcessInfo = TProcessInformation();
}

}  // namespace
}  // namespace lumivo
