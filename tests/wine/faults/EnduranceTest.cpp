// Many cycles of open, play, keys and stop in one window: what Lumivo holds
// after the last cycle is what it held after the first.
#include <windows.h>

#include <iostream>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using namespace lumivo::faults;

constexpr int kCycles = 200;
// Room for an object the system may make late in the run for itself (none
// has been seen under Wine); a handle lost per cycle would show as 199.
constexpr DWORD kHandleSlack = 2;
constexpr size_t kPrivateSlack = 2u << 20;

// The boxes shown and the player's log, for a cycle that went wrong.
std::string WhatWasSeen(const winetest::DialogCatcher& boxes, const std::wstring& log) {
  std::string seen = std::to_string(boxes.Boxes().size()) + " boxes";
  for (const winetest::CaughtBox& box : boxes.Boxes()) seen += "; \"" + Narrow(box.text) + "\"";
  seen += "; player log:";
  for (const std::string& line : ReadLines(log)) seen += "\n  " + line;
  return seen;
}

TEST(EnduranceTest, TwoHundredCyclesGiveBackWhatTheyTake) {
  LiveForm live;
  ASSERT_NE(live.Hwnd(), nullptr);
  TPlayForm& form = live.Form();
  TempDir temp;
  const std::wstring log = temp.File(L"player.log");
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", log);
  // A real video through the stand-in. The name goes straight to the open
  // flow: Wine's open dialog keeps a registry key per file chosen, which
  // would hide what is ours.
  const std::wstring file = BinDir() + L"fixtures\\flv1_320x240.flv";
  winetest::DialogCatcher noBoxes;

  DWORD firstHandles = 0;
  size_t firstPrivate = 0;
  const ULONGLONG start = GetTickCount64();
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    DeleteFileW(log.c_str());
    TPlayFormTestAccess::Open(form, file);
    ASSERT_TRUE(PlayerProcess) << "cycle " << cycle << ": " << WhatWasSeen(noBoxes, log);
    // Once it plays.
    ASSERT_TRUE(WaitForLogLine(log, "window ", 30000)) << "cycle " << cycle << ": " << WhatWasSeen(noBoxes, log);
    form.PauseMenuItem.Click();
    form.ForwardMenuItem.Click();
    form.BackwardMenuItem.Click();
    form.PauseMenuItem.Click();
    // The player runs each a frame later.
    PumpUntil([&] { return KeyLines(log).size() >= 4; }, 30000);
    ASSERT_EQ(KeyLines(log).size(), 4u) << "cycle " << cycle << ": " << WhatWasSeen(noBoxes, log);
    form.StopMenuItem.Click();
    ASSERT_FALSE(PlayerProcess);
    ASSERT_TRUE(WaitNoOwnPlayers()) << "cycle " << cycle;
    if (cycle == 1) {
      firstHandles = HandleCount();
      firstPrivate = PrivateBytes();
    }
  }
  const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
  const DWORD lastHandles = HandleCount();
  const size_t lastPrivate = PrivateBytes();
  std::cout << kCycles << " cycles in " << seconds << " s; handles " << firstHandles << " -> " << lastHandles
            << "; private bytes " << firstPrivate << " -> " << lastPrivate << "\n";

  EXPECT_TRUE(noBoxes.Boxes().empty());
  ASSERT_GT(firstHandles, 0u);
  ASSERT_GT(firstPrivate, 0u);
  EXPECT_LE(lastHandles, firstHandles + kHandleSlack);
  EXPECT_LE(lastPrivate, firstPrivate + kPrivateSlack);
  EXPECT_EQ(CountOwnPlayerProcesses(), 0);
}

}  // namespace
}  // namespace lumivo
