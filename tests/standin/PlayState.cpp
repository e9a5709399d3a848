/*
 * Moves a pretend clip's position and pause flag in response to key messages and passing time, and
 * words the log lines about it. OnKey and Advance both go through SeekBy, and SeekTo holds the
 * upper clamp, so the position stays between 0 and the clip's length. ClockText, KeyLogLine and
 * StateLogLine only format what they are given.
 */
#include "PlayState.h"

#include <cstdio>

namespace standin {

namespace {

constexpr uint64_t kPauseKey = 112, kForwardKey = 39, kBackwardKey = 37;
constexpr int64_t kSeekMs = 10000;

const char* MessageName(uint32_t message) {
  switch (message) {
    case kWmKeyDown: return "WM_KEYDOWN";
    case kWmKeyUp: return "WM_KEYUP";
    case kWmChar: return "WM_CHAR";
    case kWmSysKeyDown: return "WM_SYSKEYDOWN";
    case kWmSysKeyUp: return "WM_SYSKEYUP";
    default: return nullptr;
  }
}

}  // namespace

bool PlayState::OnKey(uint32_t message, uint64_t keyCode) {
  // To MPlayer for Windows WM_KEYDOWN 112 is F1 and WM_CHAR 39 and 37 are
  // the characters ' and %: all unbound.
  if (message == kWmChar && keyCode == kPauseKey) {
    TogglePause();
    return true;
  }
  if (message != kWmKeyDown) return false;
  switch (keyCode) {
    case kForwardKey: SeekBy(kSeekMs); break;
    case kBackwardKey: SeekBy(-kSeekMs); break;
    default: return false;
  }
  // Only a seek gets here; an unbound key has already returned and leaves the pause as it was.
  SetPaused(false);
  return true;
}

void PlayState::Advance(uint64_t elapsedMs) {
  if (!paused_) SeekBy(static_cast<int64_t>(elapsedMs));
}

void PlayState::SeekBy(int64_t deltaMs) {
  if (deltaMs < 0) {
    const uint64_t back = static_cast<uint64_t>(-deltaMs);
    // Unsigned subtraction would wrap below zero, so 4000 ms minus 10000 has to become 0 here.
    positionMs_ = positionMs_ > back ? positionMs_ - back : 0;
  } else {
    SeekTo(positionMs_ + static_cast<uint64_t>(deltaMs));
  }
}

void PlayState::SeekTo(uint64_t positionMs) { positionMs_ = positionMs < lengthMs_ ? positionMs : lengthMs_; }

std::string ClockText(uint64_t ms) {
  const uint64_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

std::string KeyLogLine(uint32_t message, uint64_t wParam, uint64_t lParam) {
  const char* name = MessageName(message);
  if (name == nullptr) return std::string();
  char text[96];
  // unsigned long can be 64 bits wide; the mask drops a sign-extended upper half so that exactly
  // eight hex digits print.
  std::snprintf(text, sizeof text, "key %s wParam=%llu lParam=0x%08lX", name,
                static_cast<unsigned long long>(wParam), static_cast<unsigned long>(lParam & 0xFFFFFFFF));
  return text;
}

std::string StateLogLine(uint32_t keyCode, const PlayState& state) {
  // Every key but the pause key is worded as a seek, so this line only makes sense after OnKey
  // returned true.
  const char* what = keyCode == kPauseKey ? (state.Paused() ? "paused" : "playing") : "seek";
  return std::string(what) + " " + ClockText(state.PositionMs());
}

}  // namespace standin
