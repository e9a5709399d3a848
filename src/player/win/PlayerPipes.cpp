#include "PlayerPipes.h"

#include <windows.h>

namespace lumivo {

namespace {

// Room enough that our few unanswered requests always fit, and that a
// player's burst of lines waits in the pipe rather than stalls it.
constexpr DWORD kPipeBytes = 64 * 1024;

bool MakePipe(tk::KernelHandle& readEnd, tk::KernelHandle& writeEnd) {
  return CreatePipe(readEnd.Receive(), writeEnd.Receive(), nullptr, kPipeBytes) != 0;
}

// The output pipe is named, because only a named pipe is read with an
// event to wait on; the name is ours alone, and the one instance taken.
bool MakeOutputPipe(tk::KernelHandle& readEnd, tk::KernelHandle& writeEnd) {
  static LONG made = 0;
  wchar_t name[96];
  wsprintfW(name, L"\\\\.\\pipe\\lumivo-%lu-%lu-%lu", GetCurrentProcessId(),
            static_cast<unsigned long>(InterlockedIncrement(&made)), GetTickCount());
  readEnd.Reset(CreateNamedPipeW(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                 kPipeBytes, 0, nullptr));
  if (!readEnd) return false;
  SECURITY_ATTRIBUTES inherit = {};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  writeEnd.Reset(CreateFileW(name, GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(writeEnd);
}

}  // namespace

bool PlayerPipes::Create() {
  Close();
  if (!MakePipe(playerInput_, ourInput_) || !MakeOutputPipe(ourOutput_, playerOutput_)) {
    Close();
    return false;
  }
  // Only the player's end of the input pipe may be inherited.
  if (!SetHandleInformation(playerInput_.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    Close();
    return false;
  }
  return true;
}

bool PlayerPipes::ReleasePlayerEnds(HANDLE process) {
  playerInput_.Close();
  playerOutput_.Close();
  return ourOutput_ && reader_.Start(ourOutput_.Get(), process);
}

void PlayerPipes::Close() {
  // The reader first: it reads our end until it is told to stop.
  reader_.Stop();
  playerInput_.Close();
  playerOutput_.Close();
  ourInput_.Close();
  ourOutput_.Close();
}

bool PlayerPipes::Write(const char* data, size_t size) {
  if (!ourInput_) return false;
  const DWORD bytes = static_cast<DWORD>(size);
  DWORD written = 0;
  return WriteFile(ourInput_.Get(), data, bytes, &written, nullptr) && written == bytes;
}

size_t PlayerPipes::Read(char* buffer, size_t size) { return ourOutput_ ? reader_.Take(buffer, size) : 0; }

}  // namespace lumivo
