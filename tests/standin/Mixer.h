// The pretend clip's sound as MPlayer's mixer keeps it: a volume of 0 to
// 100 and a mute that takes the volume to 0 and remembers it. A clip
// without audio has neither; every change is refused. Portable.
#pragma once

namespace standin {

class Mixer {
 public:
  // MPlayer's default -volstep.
  static constexpr float kStep = 3;

  explicit Mixer(float volume = 100);
  static Mixer WithoutAudio();

  bool HasAudio() const { return hasAudio_; }
  // 0 while muted, as the player reads it back from its output.
  float Volume() const { return volume_; }
  bool Muted() const { return muted_; }

  // All four are false, changing nothing, without audio. Setting or
  // stepping the volume clamps it to 0..100 and ends a mute.
  bool SetVolume(float volume);
  // By kStep, from what the volume reads: from 0 when muted.
  bool StepVolume(bool up);
  // Unmuting gives back the volume muting took, or 100 for a kept 0.
  bool SetMuted(bool muted);
  bool ToggleMute();

 private:
  bool hasAudio_ = true;
  float volume_;
  bool muted_ = false;
  float volumeBeforeMute_ = 0;
};

}  // namespace standin
