/*
 * Keeps volume and mute in step: muting saves the volume and zeroes it, and SetVolume ends the
 * mute.
 */
#include "Mixer.h"

namespace standin {

namespace {

float Clamp(float volume) { return volume < 0 ? 0 : volume > 100 ? 100 : volume; }

}  // namespace

Mixer::Mixer(float volume) : volume_(Clamp(volume)) {}

Mixer Mixer::WithoutAudio() {
  Mixer mixer(0);
  mixer.hasAudio_ = false;
  return mixer;
}

bool Mixer::SetVolume(float volume) {
  if (!hasAudio_) return false;
  volume_ = Clamp(volume);
  muted_ = false;
  return true;
}

// Clamped by SetVolume: 99 stepped up gives 100, not 102.
bool Mixer::StepVolume(bool up) { return SetVolume(up ? volume_ + kStep : volume_ - kStep); }

bool Mixer::SetMuted(bool muted) {
  if (!hasAudio_) return false;
  // Toggles only on a real change; muting twice would otherwise save the zero as the volume to
  // restore.
  return muted == muted_ || ToggleMute();
}

bool Mixer::ToggleMute() {
  if (!hasAudio_) return false;
  if (muted_) {
    // Unmuting to silence would look like a mute that did not end.
    SetVolume(volumeBeforeMute_ == 0 ? 100 : volumeBeforeMute_);
  } else {
    volumeBeforeMute_ = volume_;
    volume_ = 0;
    muted_ = true;
  }
  return true;
}

}  // namespace standin
