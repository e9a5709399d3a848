#include "PlayerChannel.h"

#include <windows.h>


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
  conversation_.Reset();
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
    splitter_.Feed(buffer, got, [this](std::string_view line) { conversation_.Take(line); });
  }
}

namespace {

const char* QuestionText(PlayerQuestion question) {
  switch (question) {
    case PlayerQuestion::kPaused:
      return kAskPaused;
    case PlayerQuestion::kPosition:
      return kAskPosition;
    case PlayerQuestion::kLength:
      return kAskLength;
    case PlayerQuestion::kVolume:
      return kAskVolume;
    case PlayerQuestion::kMute:
      return kAskMute;
  }
  return kAskPaused;
}

}  // namespace

bool PlayerChannel::Write(const std::string& line) {
  // A player that has not read what it was asked is not sent more.
  if (!ourInput_ || !conversation_.CanAsk()) return false;
  const DWORD size = static_cast<DWORD>(line.size());
  DWORD written = 0;
  // Fits the pipe whole: what is unanswered is far below its size.
  return WriteFile(ourInput_.Get(), line.data(), size, &written, nullptr) && written == size;
}

bool PlayerChannel::Ask(PlayerQuestion question) { return Ask(&question, 1); }

bool PlayerChannel::Ask(const PlayerQuestion* questions, uint32_t count) {
  if (conversation_.Unanswered() + count > kMaxUnanswered) return false;
  std::string round;
  for (uint32_t i = 0; i < count; ++i) round += QuestionText(questions[i]);
  if (!Write(round)) return false;
  for (uint32_t i = 0; i < count; ++i) conversation_.Asked(questions[i]);
  return true;
}

bool PlayerChannel::Seek(double seconds) {
  if (!Write(SeekCommand(seconds))) return false;
  conversation_.Seeked();
  return true;
}

bool PlayerChannel::SetVolume(int volume) {
  if (!Write(VolumeCommand(volume))) return false;
  conversation_.VolumeSet(volume < 0 ? 0 : volume > 100 ? 100 : volume);
  return true;
}

bool PlayerChannel::SetMute(bool on) {
  if (!Write(MuteCommand(on))) return false;
  conversation_.MuteSet(on);
  return true;
}

}  // namespace lumivo
