// What a player inherits: its own standard handles and nothing else of ours.
// The identify run and the play run start at once on two threads, so each
// launch meets the other's pipe ends open and inheritable; a bystander pipe
// stands for them here.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Commands.h"
#include "LaunchProcess.h"
#include "PlayerProcesses.h"
#include "PlayerState.h"
#include "ProbeRun.h"
#include "Pump.h"
#include "StandInSupport.h"
#include "TempDir.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

constexpr uint32_t kPatienceMs = 30000;

// An anonymous pipe whose write end alone is inheritable, as a launch on
// another thread holds it.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  bool Make() {
    if (!CreatePipe(&read, &write, nullptr, 0)) return false;
    return SetHandleInformation(write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
  }
  void CloseWrite() {
    if (write) CloseHandle(write);
    write = nullptr;
  }
  ~Pipe() {
    CloseWrite();
    if (read) CloseHandle(read);
  }
};

// Whether some process other than us holds the pipe's write end: once ours
// is closed, the read end reports the pipe broken only when none is left.
bool WriteEndHeldElsewhere(const Pipe& pipe) {
  DWORD waiting = 0;
  if (PeekNamedPipe(pipe.read, nullptr, 0, nullptr, &waiting, nullptr)) return true;
  const DWORD error = GetLastError();
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_BROKEN_PIPE)) << "the pipe could not be asked";
  return error != ERROR_BROKEN_PIPE;
}

// A launch of a stand-in that sleeps a minute: started with the child's
// own pipe (whose write end it hands the child as output, when it takes
// one), and ended.
struct Launch {
  const char* name;
  // Whether the child is given own.write as its output.
  bool takesOwnPipe;
  std::function<bool(const std::wstring& script, Pipe& own)> start;
  std::function<void()> end;
};

// The identify run, on a thread of its own as the open runs it.
struct ProbeBeside {
  std::wstring command;
  HANDLE cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  ProbeRunOutcome outcome = ProbeRunOutcome::NotStarted;
  ProbeOutput output;
  uint32_t code = 0;
  static DWORD WINAPI Run(void* self) {
    auto* p = static_cast<ProbeBeside*>(self);
    p->outcome = RunProbeProcess(p->command, p->output, p->code, 120000, p->cancel);
    return 0;
  }
  ~ProbeBeside() {
    if (thread) {
      SetEvent(cancel);
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
    CloseHandle(cancel);
  }
};

TEST(ChildHandles, APlayerInheritsItsOwnEndsAndNoOtherPipe) {
  ProbeBeside probe;
  const Launch launches[] = {
      {"play run", true,
       [](const std::wstring& script, Pipe& own) {
         return LaunchPlayer(BuildProbeCommandLine(BinDir(), script), BinDir(), nullptr, own.write);
       },
       [] {
         TerminateProcess(PlayerProcessInfo.hProcess, 1);
         EXPECT_EQ(WaitForSingleObject(PlayerProcessInfo.hProcess, 10000), WAIT_OBJECT_0);
         CloseHandle(PlayerProcessInfo.hProcess);
         PlayerProcessInfo = TProcessInformation();
       }},
      {"identify run", false,
       [&probe](const std::wstring& script, Pipe&) {
         probe.command = BuildProbeCommandLine(BinDir(), script);
         probe.thread = CreateThread(nullptr, 0, &ProbeBeside::Run, &probe, 0, nullptr);
         // Once the child exists, what it inherited is settled.
         return probe.thread &&
                winetest::PumpUntil([] { return !winetest::PlayersOf(GetCurrentProcessId()).empty(); }, kPatienceMs);
       },
       [&probe] {
         SetEvent(probe.cancel);
         EXPECT_EQ(WaitForSingleObject(probe.thread, kPatienceMs), WAIT_OBJECT_0);
         CloseHandle(probe.thread);
         probe.thread = nullptr;
         EXPECT_EQ(probe.outcome, ProbeRunOutcome::Cancelled);
         ResetEvent(probe.cancel);
       }},
  };
  for (const Launch& launch : launches) {
    SCOPED_TRACE(launch.name);
    TempDir temp;
    const std::wstring script = temp.File(L"long.flv");
    ASSERT_TRUE(WriteScript(script, {"sleep 60000"}));
    Pipe bystander, own;
    ASSERT_TRUE(bystander.Make());
    ASSERT_TRUE(own.Make());
    ASSERT_TRUE(launch.start(script, own)) << "error " << GetLastError();
    bystander.CloseWrite();
    own.CloseWrite();
    EXPECT_FALSE(WriteEndHeldElsewhere(bystander)) << "the child took a pipe that was not its own";
    // Its own output reached it: the list named it.
    if (launch.takesOwnPipe) {
      EXPECT_TRUE(WriteEndHeldElsewhere(own)) << "the child was not given its output";
    }
    launch.end();
    ASSERT_TRUE(winetest::PumpUntil([] { return winetest::PlayersOf(GetCurrentProcessId()).empty(); }, kPatienceMs));
  }
}

}  // namespace
}  // namespace lumivo
