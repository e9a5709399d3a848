#include "PlayerPipes.h"

#include <windows.h>

namespace lumivo {

namespace {

// Room enough that our few unanswered requests always fit, and that a
// player's burst of lines waits in the pipe rather than stalls it.
constexpr DWORD kPipeBytes = 64 * 1024;

bool MakePipe(tk::KernelHandle& readEnd, tk::KernelHandle& writeEnd) {
  SECURITY_ATTRIBUTES inherit = {};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  return CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, kPipeBytes) != 0;
}

bool BytesWaiting(HANDLE pipe) {
  DWORD waiting = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}

}  // namespace

bool PlayerPipes::Create() {
  Close();
  if (!MakePipe(playerInput_, ourInput_) || !MakePipe(ourOutput_, playerOutput_)) {
    Close();
    return false;
  }
  SetHandleInformation(ourInput_.Get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(ourOutput_.Get(), HANDLE_FLAG_INHERIT, 0);
  // A read of an empty pipe then fails at once instead of waiting.
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  noWait_ = SetNamedPipeHandleState(ourOutput_.Get(), &mode, nullptr, nullptr) != 0;
  return true;
}

void PlayerPipes::ReleasePlayerEnds() {
  playerInput_.Close();
  playerOutput_.Close();
}

void PlayerPipes::Close() {
  ReleasePlayerEnds();
  ourInput_.Close();
  ourOutput_.Close();
}

bool PlayerPipes::Write(const char* data, size_t size) {
  if (!ourInput_) return false;
  const DWORD bytes = static_cast<DWORD>(size);
  DWORD written = 0;
  return WriteFile(ourInput_.Get(), data, bytes, &written, nullptr) && written == bytes;
}

size_t PlayerPipes::Read(char* buffer, size_t size) {
  if (!ourOutput_) return 0;
  if (!noWait_ && !BytesWaiting(ourOutput_.Get())) return 0;
  DWORD got = 0;
  if (!ReadFile(ourOutput_.Get(), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

}  // namespace lumivo
