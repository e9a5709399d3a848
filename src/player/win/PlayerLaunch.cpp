#include "PlayerLaunch.h"

#include <windows.h>

#include <vector>

#include "ChildProcess.h"
#include "Commands.h"
#include "KeyForward.h"
#include "PlayerWatch.h"
#include "LaunchProcess.h"
#include "PlayerJob.h"
#include "PlayerState.h"

namespace lumivo {

bool FitsCommandLine(const std::wstring& commandLine) { return commandLine.size() < 32767; }

bool LaunchPlayer(const std::wstring& commandLine, const std::wstring& currentDirectory, void* input,
                  void* output) {
  PlayerProcessInfo = TProcessInformation();
  if (!FitsCommandLine(commandLine)) return false;
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  // The slave channel, or no standard handles at all.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION info = {};
  // Suspended until it is in our job, so it cannot outlive us even briefly.
  if (!CreateChildProcess(buffer.data(), DETACHED_PROCESS | CREATE_SUSPENDED,
                          currentDirectory.empty() ? nullptr : currentDirectory.c_str(), startup, info)) {
    return false;
  }
  AddToPlayerJob(info.hProcess);
  ResumeThread(info.hThread);
  // Nothing ever reads the thread handle.
  CloseHandle(info.hThread);
  PlayerProcessInfo.hProcess = info.hProcess;
  PlayerProcessInfo.hThread = info.hThread;
  PlayerProcessInfo.dwProcessId = info.dwProcessId;
  PlayerProcessInfo.dwThreadId = info.dwThreadId;
  return true;
}

bool PlayerHasEnded(PlayerExit& exit) {
  if (!PlayerProcess || WaitForSingleObject(PlayerProcess.Get(), 0) != WAIT_OBJECT_0) return false;
  DWORD code = 1;
  if (!GetExitCodeProcess(PlayerProcess.Get(), &code)) code = 1;
  // A crash is an exit code here too (a status such as 0xC0000005).
  exit = PlayerExit();
  exit.code = code;
  return true;
}

const wchar_t* PlayerProgramName() { return kPlayerExeName; }

bool StartPlayer(const PlayRequest& request) {
  // What a 32-bit player parses on 64-bit Windows: handles fit in 32 bits.
  const auto windowHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(request.host));
  const std::wstring commandLine =
      BuildPlayCommandLine(request.directory, windowHandle, ColorToHexRGB(request.colorKey), request.fileName,
                           request.volume, request.startTenths);
  PlayerHostWindow = request.host;
  PlayerChannel& channel = PlayerSlaveChannel;
  if (!channel.Create() || !LaunchPlayer(commandLine, request.directory, channel.Pipes().PlayerInput(),
                                         channel.Pipes().PlayerOutput())) {
    channel.Close();
    return false;
  }
  PlayerProcess.Reset(PlayerProcessInfo.hProcess);
  // A player nobody hears would play on unseen: none at all is better.
  if (!channel.Pipes().ReleasePlayerEnds(PlayerProcess.Get())) {
    EndPlayer();
    return false;
  }
  return true;
}

void EndPlayer() {
  UnwatchPlayer();
  if (PlayerProcess) TerminateProcess(PlayerProcess.Get(), 0);
  PlayerProcess.Close();
  PlayerSlaveChannel.Close();
  DropWaitingKeys();
}

}  // namespace lumivo
