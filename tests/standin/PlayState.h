// The pretend playback: position, pause and seeking driven by keys. Portable.
#pragma once
#include <cstdint>
#include <string>

namespace standin {

inline constexpr uint32_t kWmKeyDown = 0x0100, kWmKeyUp = 0x0101, kWmChar = 0x0102;
inline constexpr uint32_t kWmSysKeyDown = 0x0104, kWmSysKeyUp = 0x0105;

class PlayState {
 public:
  // Acts on key-down only: 112 toggles pause, 39 and 37 seek by 10 s.
  // True when the key changed something.
  bool OnKey(uint32_t message, uint64_t keyCode);
  void Advance(uint64_t elapsedMs);
  bool Paused() const { return paused_; }
  uint64_t PositionMs() const { return positionMs_; }

 private:
  bool paused_ = false;
  uint64_t positionMs_ = 0;
};

// "mm:ss"; minutes go past 99 rather than wrap.
std::string ClockText(uint64_t ms);

// "key WM_KEYDOWN wParam=112 lParam=0xFF190001"; empty for other messages.
std::string KeyLogLine(uint32_t message, uint64_t wParam, uint64_t lParam);

// "paused 00:12", "playing 00:12" or "seek 00:22" after a key acted.
std::string StateLogLine(uint32_t keyCode, const PlayState& state);

}  // namespace standin
