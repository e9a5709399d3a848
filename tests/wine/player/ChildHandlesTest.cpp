// What a player inherits: its own standard handles and nothing else of ours.
// The identify run and the play run start at once on two threads, so each
// launch meets the other's pipe ends open and inheritable; a bystander pipe
// stands for them here.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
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

// A start that fails leaves the command line as it was and tells why: a
// program that is not there at once, one that is there but is no program
// after it was tried again.
TEST(ChildHandles, AStartThatFailsKeepsItsCommandLineAndItsReason) {
  TempDir temp;
  const std::wstring notProgram = temp.File(L"not a program.exe");
  HANDLE file = CreateFileW(notProgram.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "plain text, no program", 22, &written, nullptr));
  CloseHandle(file);
  const struct {
    const char* name;
    std::wstring program;
    bool there;
  } cases[] = {{"missing", temp.File(L"gone.exe"), false}, {"no program", notProgram, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring original = L"\"" + c.program + L"\" -identify \"clip.flv\"";
    std::vector<wchar_t> buffer(original.begin(), original.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    SetLastError(0);
    ASSERT_FALSE(CreateChildProcess(buffer.data(), CREATE_SUSPENDED, nullptr, startup, info));
    const DWORD error = GetLastError();
    EXPECT_EQ(std::wstring(buffer.data()), original);
    if (c.there) {
      EXPECT_NE(error, 0u);
      EXPECT_NE(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "the reason is the start's, not the lookup's";
    } else {
      EXPECT_TRUE(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) << "error " << error;
    }
  }
}

}  // namespace
}  // namespace lumivo
