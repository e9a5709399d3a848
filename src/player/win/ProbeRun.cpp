#include "ProbeRun.h"

#include <windows.h>

#include <vector>

#include "ChildProcess.h"
#include "Commands.h"
#include "KernelHandle.h"
#include "PlayerJob.h"
#include "LaunchProcess.h"

namespace lumivo {
namespace {

constexpr DWORD kMaxRead = static_cast<DWORD>(ProbeOutput::kMaxRead);

// Between drains that found nothing the probe sleeps on the player process:
// briefly at first, as a player that has just written usually writes again
// at once, then longer, so that a quiet player costs no processor time.
constexpr DWORD kFirstPauseMs = 1;
constexpr DWORD kLongestPauseMs = 8;

bool BytesWaiting(HANDLE pipe) {
  DWORD waiting = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}

// Reads whatever the pipe holds, in reads of at most kMaxRead bytes made
// straight into output, and stops at the first short read. It never waits
// for bytes not yet written: in no-wait mode a read of an empty pipe fails
// at once, so even a read after a full one needs no look first; only a pipe
// that refused that mode is asked before each read. True when it read any.
bool ReadProbeOutput(HANDLE pipe, bool noWait, ProbeOutput& output) {
  bool readAny = false;
  for (;;) {
    if (!noWait && !BytesWaiting(pipe)) break;
    DWORD got = 0;
    const bool read = ReadFile(pipe, output.ReadSpace(), kMaxRead, &got, nullptr) != 0;
    output.CommitRead(read ? got : 0);
    if (!read || got == 0) break;
    readAny = true;
    if (got < kMaxRead) break;
  }
  return readAny;
}

}  // namespace

ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs, void* cancel) {
  if (!FitsCommandLine(commandLine)) return ProbeRunOutcome::NotStarted;
  tk::KernelHandle readEnd, writeEnd;
  if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), nullptr, 0)) return ProbeRunOutcome::NotStarted;
  // Only the write end goes to the child, named in its list of handles.
  if (!SetHandleInformation(writeEnd.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return ProbeRunOutcome::NotStarted;
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  const bool noWait = SetNamedPipeHandleState(readEnd.Get(), &mode, nullptr, nullptr) != 0;

  // CreateProcessW may write into the command line, and it has no length cap of ours.
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdOutput = writeEnd.Get();
  startup.hStdError = writeEnd.Get();
  PROCESS_INFORMATION info = {};
  // Suspended until it is in our job, so it cannot outlive us even briefly.
  if (!CreateChildProcess(buffer.data(), NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED, nullptr, startup, info)) {
    return ProbeRunOutcome::NotStarted;
  }
  tk::KernelHandle process(info.hProcess), thread(info.hThread);
  AddToPlayerJob(process.Get());
  ResumeThread(thread.Get());
  thread.Close();

  // Ended is told by the process handle, not by the exit code: a player
  // that exits with 259 would otherwise look alive for ever.
  const ULONGLONG deadline = GetTickCount64() + timeLimitMs;
  DWORD pause = kFirstPauseMs;
  for (;;) {
    const bool readAny = ReadProbeOutput(readEnd.Get(), noWait, output);
    if (readAny) pause = kFirstPauseMs;
    const HANDLE waits[] = {process.Get(), cancel};
    const DWORD woke = WaitForMultipleObjects(cancel ? 2 : 1, waits, FALSE, readAny ? 0 : pause);
    if (woke == WAIT_OBJECT_0 + 1) {
      TerminateProcess(process.Get(), 1);
      WaitForSingleObject(process.Get(), 5000);
      return ProbeRunOutcome::Cancelled;
    }
    if (woke != WAIT_TIMEOUT) break;
    if (!readAny && pause < kLongestPauseMs) pause *= 2;
    if (GetTickCount64() >= deadline) {
      TerminateProcess(process.Get(), 1);
      WaitForSingleObject(process.Get(), 5000);
      return ProbeRunOutcome::TimedOut;
    }
  }
  DWORD code = 1;
  if (!GetExitCodeProcess(process.Get(), &code)) code = 1;
  // Output written just before the end may still sit in the pipe.
  ReadProbeOutput(readEnd.Get(), noWait, output);
  exitCode = code;
  return ProbeRunOutcome::Ended;
}

ProbeCommand MakeProbeCommand(const std::wstring&, const std::wstring& appDir, const std::wstring& fileName) {
  return BuildProbeCommandLine(appDir, fileName);
}

BackgroundProbe::~BackgroundProbe() {
  Cancel();
  Wait();
}

bool BackgroundProbe::Start(const ProbeCommand& command, uint32_t timeLimitMs) {
  if (thread_.thread) return false;
  command_ = command;
  timeLimitMs_ = timeLimitMs;
  thread_.cancel.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!thread_.cancel) return false;
  thread_.thread.Reset(CreateThread(nullptr, 0, &ProbeThread::Run, this, 0, nullptr));
  return static_cast<bool>(thread_.thread);
}

unsigned long __stdcall ProbeThread::Run(void* self) {
  auto* probe = static_cast<BackgroundProbe*>(self);
  probe->outcome_ = RunProbeProcess(probe->command_, probe->output_, probe->exitCode_, probe->timeLimitMs_,
                                    probe->thread_.cancel.Get());
  return 0;
}

void BackgroundProbe::Cancel() {
  if (thread_.cancel) SetEvent(thread_.cancel.Get());
}

void* BackgroundProbe::Finished() const { return thread_.thread.Get(); }

bool BackgroundProbe::IsFinished() const {
  return !thread_.thread || WaitForSingleObject(thread_.thread.Get(), 0) == WAIT_OBJECT_0;
}

void BackgroundProbe::Wait() {
  if (thread_.thread) WaitForSingleObject(thread_.thread.Get(), INFINITE);
}

std::wstring DecodeAnsi(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  // Never more characters than bytes, in any code page: one call decodes.
  std::wstring text(bytes.size(), L'\0');
  const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                       static_cast<int>(text.size()));
  text.resize(wide > 0 ? static_cast<size_t>(wide) : 0);
  return text;
}

TextLines DecodeProbeLines(const ProbeOutput& output) {
  CPINFO codePage = {};
  ByteDecoding table{};
  char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  // One byte, one character: the code page becomes a table, and the bytes
  // go through it on their way into the lines.
  if (GetCPInfo(CP_ACP, &codePage) && codePage.MaxCharSize == 1 &&
      MultiByteToWideChar(CP_ACP, 0, bytes, 256, table.data(), 256) == 256) {
    return ProbeTextLines(output, table);
  }
  TextLines lines;
  for (const std::wstring& line : ProbeLinesFromText(DecodeAnsi(output.Bytes()))) lines.push_back(line);
  return lines;
}

}  // namespace lumivo
