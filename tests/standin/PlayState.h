// The pretend playback: position, pause, seeking and sound driven by keys
// and slave commands. Portable.
#pragma once
#include <cstdint>
#include <string>

#include "Mixer.h"

namespace standin {

inline constexpr uint32_t kWmKeyDown = 0x0100, kWmKeyUp = 0x0101, kWmChar = 0x0102;
inline constexpr uint32_t kWmSysKeyDown = 0x0104, kWmSysKeyUp = 0x0105;

// Long enough that no test ends by the clip's end unless it asks to.
inline constexpr uint64_t kDefaultLengthMs = 60 * 60 * 1000;

class PlayState {
 public:
  explicit PlayState(uint64_t lengthMs = kDefaultLengthMs, Mixer audio = Mixer())
      : lengthMs_(lengthMs), audio_(audio) {}

  // As MPlayer for Windows binds them: the character 'p' (WM_CHAR 112)
  // toggles pause, the arrow keys Right and Left (WM_KEYDOWN 39 and 37)
  // seek by 10 s and, like any bound command, end a pause. True when the
  // key changed something.
  bool OnKey(uint32_t message, uint64_t keyCode);
  void Advance(uint64_t elapsedMs);
  void TogglePause() { paused_ = !paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // Clamped to the clip: never before its start, never past its end.
  void SeekBy(int64_t deltaMs);
  void SeekTo(uint64_t positionMs);

  bool Paused() const { return paused_; }
  uint64_t PositionMs() const { return positionMs_; }
  uint64_t LengthMs() const { return lengthMs_; }
  bool Ended() const { return positionMs_ >= lengthMs_; }
  // Whether the player can tell the length; a stream may not say it.
  bool LengthKnown() const { return lengthKnown_; }
  void SetLengthKnown(bool known) { lengthKnown_ = known; }
  Mixer& Audio() { return audio_; }
  const Mixer& Audio() const { return audio_; }

 private:
  bool paused_ = false;
  uint64_t positionMs_ = 0;
  uint64_t lengthMs_;
  bool lengthKnown_ = true;
  Mixer audio_;
};

// "mm:ss"; minutes go past 99 rather than wrap.
std::string ClockText(uint64_t ms);

// "key WM_KEYDOWN wParam=112 lParam=0xFF190001"; empty for other messages.
std::string KeyLogLine(uint32_t message, uint64_t wParam, uint64_t lParam);

// "paused 00:12", "playing 00:12" or "seek 00:22" after a key acted.
std::string StateLogLine(uint32_t keyCode, const PlayState& state);

}  // namespace standin
