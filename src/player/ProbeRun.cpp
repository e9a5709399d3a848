#include "ProbeRun.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "KernelHandle.h"
#include "PlayerJob.h"
#include "PlayerLaunch.h"

namespace lumivo {
namespace {

// Reads whatever is waiting, in reads of at most ProbeOutput::kMaxRead bytes.
// Returns true when it read anything. Never waits for bytes not yet written.
bool ReadProbeOutput(HANDLE pipe, ProbeOutput& output) {
  bool readAny = false;
  std::unique_ptr<char[]> buffer;
  for (;;) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) break;
    if (!buffer) buffer.reset(new char[ProbeOutput::kMaxRead + 1]());
    DWORD got = 0;
    if (!ReadFile(pipe, buffer.get(), static_cast<DWORD>(ProbeOutput::kMaxRead), &got, nullptr)) break;
    if (got == 0) break;
    output.AddRead(buffer.get(), got);
    readAny = true;
    if (got < ProbeOutput::kMaxRead) break;
  }
  return readAny;
}

}  // namespace

ProbeRunOutcome RunProbeProcess(const std::wstring& commandLine, ProbeOutput& output, uint32_t& exitCode) {
  if (!FitsCommandLine(commandLine)) return ProbeRunOutcome::NotStarted;
  SECURITY_ATTRIBUTES inherit = {};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  tk::KernelHandle readEnd, writeEnd;
  if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, 0)) return ProbeRunOutcome::NotStarted;
  // Only the write end goes to the child.
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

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
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &info)) {
    return ProbeRunOutcome::NotStarted;
  }
  tk::KernelHandle process(info.hProcess), thread(info.hThread);
  AddToPlayerJob(process.Get());
  ResumeThread(thread.Get());
  thread.Close();

  // Ended is told by the process handle, not by the exit code: a player
  // that exits with 259 would otherwise look alive for ever.
  for (;;) {
    const bool readAny = ReadProbeOutput(readEnd.Get(), output);
    if (WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) break;
    // Nothing waiting: sleep on the process instead of spinning a core.
    if (!readAny) WaitForSingleObject(process.Get(), 5);
  }
  DWORD code = 1;
  if (!GetExitCodeProcess(process.Get(), &code)) code = 1;
  // Output written just before the end may still sit in the pipe.
  ReadProbeOutput(readEnd.Get(), output);
  exitCode = code;
  return ProbeRunOutcome::Ended;
}

std::wstring DecodeAnsi(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (wide <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), wide);
  return text;
}

}  // namespace lumivo
