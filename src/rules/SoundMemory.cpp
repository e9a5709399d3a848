/*
 * Keeps the last chosen volume apart from the mute, so a muted start can be silent and still
 * restore it.
 */
#include "SoundMemory.h"

#include "PlayerAnswers.h"

namespace lumivo {

namespace {

// A negative volume becomes 0, so -1 stands only for no choice yet.
int Clamped(int volume) { return volume < 0 ? 0 : volume > 100 ? 100 : volume; }

}  // namespace

void SoundMemory::VolumeSet(int volume) {
  volume_ = Clamped(volume);
  muted_ = false;
}

void SoundMemory::MuteSet(bool on, int volume) {
  volume_ = Clamped(volume);
  muted_ = on;
}

int SoundMemory::StartVolume() const { return muted_ ? 0 : volume_; }

std::string SoundMemory::StartCommands() const {
  if (!muted_) return std::string();
  return VolumeCommand(volume_) + MuteCommand(true);
}

}  // namespace lumivo
