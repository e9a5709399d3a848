#include "PlayerChannel.h"

#include <windows.h>

#include <cstring>

namespace lumivo {

namespace {

// Room enough that our few unanswered requests always fit, and that a
// player's burst of lines waits in the pipe rather than stalls it.
constexpr DWORD kPipeBytes = 64 * 1024;
constexpr DWORD kReadBytes = 16 * 1024;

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

bool PlayerChannel::Create() {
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

void PlayerChannel::ReleasePlayerEnds() {
  playerInput_.Close();
  playerOutput_.Close();
}

void PlayerChannel::Close() {
  ReleasePlayerEnds();
  ourInput_.Close();
  ourOutput_.Close();
  splitter_ = PlayerLineSplitter();
  report_ = PlayerReport();
  unanswered_ = 0;
}

void PlayerChannel::Drain() {
  if (!ourOutput_) return;
  char buffer[kReadBytes];
  uint32_t total = 0;
  while (total < kMaxDrainBytes) {
    if (!noWait_ && !BytesWaiting(ourOutput_.Get())) break;
    DWORD got = 0;
    if (!ReadFile(ourOutput_.Get(), buffer, sizeof buffer, &got, nullptr) || got == 0) break;
    total += got;
    splitter_.Feed(buffer, got, [this](std::string_view line) { Take(line); });
  }
}

void PlayerChannel::Take(std::string_view line) {
  // Answers come in the order of the requests, one each, errors included.
  if (line.substr(0, 4) == "ANS_") {
    if (unanswered_ > 0) --unanswered_;
    ++report_.answers;
  }
  const PlayerLine said = ParsePlayerLine(line);
  switch (said.kind) {
    case PlayerLineKind::kPaused:
      report_.pauseKnown = true;
      report_.paused = said.paused;
      break;
    case PlayerLineKind::kPosition:
      report_.positionKnown = true;
      report_.position = said.seconds;
      break;
    case PlayerLineKind::kLength:
      report_.lengthKnown = true;
      report_.length = said.seconds;
      break;
    case PlayerLineKind::kExit:
      report_.exit = said.exit;
      break;
    case PlayerLineKind::kOther:
      break;
  }
}

bool PlayerChannel::Ask(const char* request) {
  if (!ourInput_ || unanswered_ >= kMaxUnanswered) return false;
  const DWORD size = static_cast<DWORD>(std::strlen(request));
  DWORD written = 0;
  // Fits the pipe whole: what is unanswered is far below its size.
  if (!WriteFile(ourInput_.Get(), request, size, &written, nullptr) || written != size) return false;
  ++unanswered_;
  return true;
}

}  // namespace lumivo
