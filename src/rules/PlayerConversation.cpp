/*
 * Pairs the player's answer lines with the questions written to it and folds them into one report.
 * Open questions sit in a ring, oldest first, and each answer line uses up the oldest. A seek or a
 * sound command marks the questions already open as outdated, so their late answers cannot
 * overwrite newer state. Calls must therefore follow the order in which the requests were written.
 */
#include "PlayerConversation.h"

namespace lumivo {

void PlayerConversation::Asked(PlayerQuestion question) {
  if (!CanAsk()) return;
  // The index wraps: with first_ 14 and count_ 3 the new question goes to slot 1.
  Asking& slot = asked_[(first_ + count_) % kMaxUnanswered];
  slot.question = question;
  slot.afterSeek = true;
  slot.afterSound = true;
  ++count_;
}

void PlayerConversation::SoundSet() {
  for (uint32_t i = 0; i < count_; ++i) asked_[(first_ + i) % kMaxUnanswered].afterSound = false;
}

void PlayerConversation::VolumeSet(double volume) {
  SoundSet();
  report_.volumeKnown = true;
  report_.volume = volume;
  report_.muteKnown = true;
  report_.muted = false;
}

void PlayerConversation::MuteSet(bool on) {
  SoundSet();
  report_.muteKnown = true;
  report_.muted = on;
}

void PlayerConversation::Seeked() {
  // The player finishes the seek before it reads on, so only what is
  // already written can see the old position.
  for (uint32_t i = 0; i < count_; ++i) asked_[(first_ + i) % kMaxUnanswered].afterSeek = false;
  seekPending_ = true;
}

void PlayerConversation::Take(std::string_view line) {
  const PlayerLine said = ParsePlayerLine(line);
  bool matched = false;
  Asking asking;
  if (said.answer) {
    ++report_.answers;
    if (count_ > 0) {
      matched = true;
      asking = asked_[first_];
      // Taken off before the kind is looked at, so a malformed or outdated answer still uses up
      // its question and later ones stay paired.
      first_ = (first_ + 1) % kMaxUnanswered;
      --count_;
    }
  }
  switch (said.kind) {
    case PlayerLineKind::kPaused:
      report_.pauseKnown = true;
      report_.paused = said.paused;
      break;
    case PlayerLineKind::kPosition:
      // Position asked, seek, position asked: the first answer is dropped, the second taken, which
      // ends the pending seek. With no question open, a position counts only while no seek is
      // pending.
      if (matched ? asking.afterSeek : !seekPending_) {
        report_.positionKnown = true;
        report_.position = said.seconds;
        ++report_.positions;
        seekPending_ = false;
      }
      break;
    case PlayerLineKind::kLength:
      report_.lengthKnown = true;
      report_.length = said.seconds;
      break;
    case PlayerLineKind::kExit:
      report_.exit = said.exit;
      break;
    case PlayerLineKind::kVolume:
      if (matched && !asking.afterSound) break;
      report_.volumeKnown = true;
      report_.volume = said.volume;
      report_.audio = AudioState::kPresent;
      break;
    case PlayerLineKind::kMute:
      if (matched && !asking.afterSound) break;
      report_.muteKnown = true;
      report_.muted = said.muted;
      report_.audio = AudioState::kPresent;
      break;
    case PlayerLineKind::kError:
      // Volume and mute are unavailable exactly when there is no sound.
      if (matched && (asking.question == PlayerQuestion::kVolume || asking.question == PlayerQuestion::kMute)) {
        report_.audio = AudioState::kAbsent;
        report_.volumeKnown = false;
        report_.muteKnown = false;
      }
      break;
    case PlayerLineKind::kOther:
      break;
  }
}

void PlayerConversation::Reset() { *this = PlayerConversation(); }

}  // namespace lumivo
