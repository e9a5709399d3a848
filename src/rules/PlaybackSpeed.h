// The playback speed the user chose with ] [ and Backspace: its steps, the
// strip's text and the player's command. Portable.
#pragma once
#include <string>

namespace lumivo {

class PlaybackSpeed {
 public:
  // Each is true when the speed changed; at either end nothing does.
  bool Faster();
  bool Slower();
  bool Reset();

  double Value() const;
  bool Normal() const;
  // "1.5x" for the strip; empty at normal speed.
  std::wstring StripText() const;
  // The player's command for this speed, which leaves a pause as it is.
  // The pitch is kept only when the player runs with -af scaletempo.
  std::string Command() const;

 private:
  int step_ = 2;  // into the steps 0.5 .. 2; 2 is normal
};

}  // namespace lumivo
