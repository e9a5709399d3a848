/*
 * Carries request lines to the player and its answers back into the report. Requests pass through
 * Write, which refuses them while the pipes are closed or the conversation can take no more; the
 * conversation hears of a question, seek or setting only once Write has accepted it. Drain works
 * the other way: raw bytes go to the splitter, and the lines it finds go to the conversation.
 */
#include "PlayerChannel.h"

namespace lumivo {

namespace {

constexpr size_t kReadBytes = 16 * 1024;

}  // namespace

bool PlayerChannel::Create() {
  Close();
  return pipes_.Create();
}

void PlayerChannel::Close() {
  // Held text is dropped, but holding_ stays: OneWrite scopes still alive will count it down
  // themselves.
  held_.clear();
  pipes_.Close();
  splitter_ = PlayerLineSplitter();
  conversation_.Reset();
}

void PlayerChannel::Drain() {
  if (!pipes_.IsOpen()) return;
  char buffer[kReadBytes];
  uint32_t total = 0;
  // Sixteen full reads reach the cap.
  while (total < kMaxDrainBytes) {
    const size_t got = pipes_.Read(buffer, sizeof buffer);
    if (got == 0) break;
    total += static_cast<uint32_t>(got);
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
  if (!pipes_.IsOpen() || !conversation_.CanAsk()) return false;
  // Held lines count as sent, so callers record their questions before the pipe has them.
  if (holding_ > 0) {
    held_ += line;
    return true;
  }
  // Fits the pipe whole: what is unanswered is far below its size.
  return pipes_.Write(line.data(), line.size());
}

PlayerChannel::OneWrite::~OneWrite() {
  // Of two nested scopes, the inner takes the count from 2 to 1 and leaves the writing to the
  // outer.
  if (--channel_.holding_ > 0 || channel_.held_.empty()) return;
  std::string lines;
  lines.swap(channel_.held_);
  if (channel_.pipes_.IsOpen()) channel_.pipes_.Write(lines.data(), lines.size());
}

bool PlayerChannel::Send(const char* command) { return Write(std::string(command) + "\n"); }

bool PlayerChannel::SendSeek(const char* command) {
  if (!Send(command)) return false;
  conversation_.Seeked();
  return true;
}

bool PlayerChannel::Ask(PlayerQuestion question) { return Ask(&question, 1); }

bool PlayerChannel::Ask(const PlayerQuestion* questions, uint32_t count) {
  // The whole round must fit: with one place left, two questions are both refused.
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
  // Recorded within 0..100: 130 becomes 100, and -5 becomes 0.
  conversation_.VolumeSet(volume < 0 ? 0 : volume > 100 ? 100 : volume);
  return true;
}

bool PlayerChannel::SetMute(bool on) {
  if (!Write(MuteCommand(on))) return false;
  conversation_.MuteSet(on);
  return true;
}

}  // namespace lumivo
