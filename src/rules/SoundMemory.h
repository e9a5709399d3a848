// The volume and mute the user chose, carried from one player to the next
// (another file, a replay) for as long as the program runs. Portable.
#pragma once
#include <string>

namespace lumivo {

class SoundMemory {
 public:
  // The user set the volume (0..100, clamped); as in the player's mixer,
  // that ends a mute.
  void VolumeSet(int volume);
  // The user turned mute on or off; `volume` is the one unmuting gives back.
  void MuteSet(bool on, int volume);

  bool Muted() const { return muted_; }
  // The volume a new player starts with (its -volume), or -1 while the user
  // has chosen none. A muted start is at 0, so not a frame is heard.
  int StartVolume() const;
  // The new player's first commands: for a muted start, the volume and then
  // the mute, so that the player's own mute remembers the volume and
  // unmuting brings it back. Empty otherwise.
  std::string StartCommands() const;

 private:
  int volume_ = -1;
  bool muted_ = false;
};

}  // namespace lumivo
