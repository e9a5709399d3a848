// Requests to the player and its answers, matched up in order. Portable.
#pragma once
#include <cstdint>
#include <string_view>

#include "PlayerAnswers.h"

namespace lumivo {

// Whether the playback has sound: the player answers volume and mute only then.
enum class AudioState { kUnknown, kPresent, kAbsent };

// What the player has said about itself so far in one playback.
struct PlayerReport {
  bool pauseKnown = false;
  bool paused = false;
  bool positionKnown = false;
  double position = 0;
  bool lengthKnown = false;
  double length = 0;
  PlayerExitReason exit = PlayerExitReason::kNone;
  // Answers to requests, counted, so a caller can tell a fresh one came.
  uint32_t answers = 0;
  bool volumeKnown = false;
  double volume = 0;  // 0..100
  bool muteKnown = false;
  bool muted = false;
  AudioState audio = AudioState::kUnknown;
  uint32_t positions = 0;  // position answers taken
};

enum class PlayerQuestion : uint8_t { kPaused, kPosition, kLength, kVolume, kMute };

// The player answers every request with one ANS_ line, in order, and an
// error does not say what it answers; so the questions are remembered.
class PlayerConversation {
 public:
  // A player that stopped reading could otherwise have its pipe filled.
  static constexpr uint32_t kMaxUnanswered = 16;

  bool CanAsk() const { return count_ < kMaxUnanswered; }
  // A question was just written; ignored when !CanAsk().
  void Asked(PlayerQuestion question);
  // A seek was just written: positions asked before it may be the old one.
  void Seeked();
  // A volume or mute command was just written: the report takes what it
  // sets, and answers on the sound to questions asked before it are old.
  // Setting the volume ends a mute, as in MPlayer's mixer.
  void VolumeSet(double volume);
  void MuteSet(bool on);
  // A seek was written and no position asked after it has been taken yet.
  bool SeekPending() const { return seekPending_; }
  // One line of the player's output, without its line end.
  void Take(std::string_view line);
  uint32_t Unanswered() const { return count_; }
  const PlayerReport& Report() const { return report_; }
  // A new playback: everything forgotten.
  void Reset();

 private:
  struct Asking {
    PlayerQuestion question = PlayerQuestion::kPaused;
    bool afterSeek = true;  // asked after the latest seek, or with none
    bool afterSound = true;  // asked after the latest volume or mute command, or with none
  };

  Asking asked_[kMaxUnanswered];
  uint32_t first_ = 0;  // oldest in asked_
  uint32_t count_ = 0;
  bool seekPending_ = false;
  PlayerReport report_;

  void SoundSet();
};

}  // namespace lumivo
