// Playback commands, clicks and the keyboard.
#include <vector>

#include "KeyForward.h"
#include "Keys.h"
#include "PlayForms.h"
#include "PlayerState.h"

namespace lumivo {

namespace {
constexpr uint16_t kPauseKey = 112;  // 'p' for the player, not our P shortcut
constexpr uint16_t kEscapeKey = 27;
constexpr uint16_t kUpKey = 38;
constexpr uint16_t kDownKey = 40;
constexpr uint16_t kMuteKey = 'M';
}  // namespace

void TPlayForm::PauseMenuItemClick(tk::Object*) {
  // While a file opens, P waits for its player like the other keys.
  if (!PlayerAwaited()) {
    // A clip that played to its end plays again; otherwise choose one.
    if (!FReplayFile.empty() && !FOpening) {
      const std::wstring file = FReplayFile;
      OpenMediaFile(file);
    } else {
      OpenMenuItem.Click();
    }
    return;
  }
  // The caption changes when the player says it paused or resumed: the
  // question goes with the key, and the player answers once it has acted.
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  SendKeyToPlayer(kPauseKey);
  AskAfterCommand();
}

void TPlayForm::ForwardMenuItemClick(tk::Object* sender) {
  if (!PlayerAwaited()) return;
  auto* item = dynamic_cast<tk::MenuItem*>(sender);
  if (!item) return;
  const uint16_t key = item->Tag() != 0 ? static_cast<uint16_t>(item->Tag() & 0xFFFF) : item->ShortCut();
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  SendKeyToPlayer(key);
  AskAfterCommand();
}

void TPlayForm::StopMenuItemClick(tk::Object*) {
  // Stop also means no file handed over meanwhile.
  FHandedOver.clear();
  StopPlayback();
}

void TPlayForm::FromStartMenuItemClick(tk::Object*) {
  if (!Playing()) return;
  ShowNotice(std::wstring());
  // An absolute seek, which the player ends a pause for, as for the bar.
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  PlayerSlaveChannel.Seek(0);
  AskAfterCommand();
}

void TPlayForm::SendSpeed() {
  if (Playing()) {
    const PlayerChannel::OneWrite together(PlayerSlaveChannel);
    PlayerSlaveChannel.SendLines(FSpeed.Command());
    AskAfterCommand();
  }
  ShowStripState();
}

void TPlayForm::SpeedMenuItemClick(tk::Object* sender) {
  const bool changed = sender == &FasterMenuItem   ? FSpeed.Faster()
                       : sender == &SlowerMenuItem ? FSpeed.Slower()
                                                   : FSpeed.Reset();
  if (changed) SendSpeed();
}

void TPlayForm::FrameStepMenuItemClick(tk::Object*) {
  if (!Playing()) return;
  // The player shows the next frame and pauses again; playing, it pauses.
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  PlayerSlaveChannel.Send("frame_step");
  AskAfterCommand();
}

namespace {

// The player has said whether it has sound and, if so, how loud and muted.
bool SoundKnown(const PlayerReport& report) {
  return report.audio == AudioState::kAbsent ||
         (report.audio == AudioState::kPresent && report.volumeKnown && report.muteKnown);
}

}  // namespace

void TPlayForm::SoundKey(uint16_t key) {
  if (!PlayerAwaited()) return;
  if (!Playing() || !SoundKnown(PlayerSlaveChannel.Report()) || !FSoundKeys.empty()) {
    if (FSoundKeys.size() < kMaxWaitingKeys) FSoundKeys.push_back(key);
    return;
  }
  if (key == kMuteKey) {
    ToggleMute();
  } else {
    ChangeVolume(key == kUpKey ? 1 : -1);
  }
}

void TPlayForm::DeliverSoundKeys() {
  if (FSoundKeys.empty() || !Playing() || !SoundKnown(PlayerSlaveChannel.Report())) return;
  std::vector<uint16_t> keys;
  keys.swap(FSoundKeys);
  // Without sound they do nothing, as they would have done had they come later.
  for (uint16_t key : keys) SoundKey(key);
}

void TPlayForm::FormClick(tk::Object* sender) {
  if (Playing()) PauseMenuItemClick(sender);
}

void TPlayForm::FormKeyDown(tk::Object*, uint16_t& key, tk::ShiftState shift) {
  if (key == kEscapeKey && FullscreenMenuItem.Checked()) FullscreenMenuItem.Click();
  // The volume keys, in either mode; with Ctrl or Alt they are someone else's.
  if (!shift.ctrl && !shift.alt && !shift.shift && (key == kUpKey || key == kDownKey || key == kMuteKey)) {
    SoundKey(key);
    return;
  }
  if (Menu() != nullptr) return;
  const ShortCut pressed = MakeShortCut(key, shift.shift, shift.ctrl, shift.alt);
  // 0 is "no shortcut": it must not click Exit, About or a separator.
  if (pressed == 0) return;
  // Counts are taken as each pass begins; a click may change the menu state.
  const int topCount = MainMenu.Count();
  for (int i = 0; i < topCount; ++i) {
    tk::MenuItem* top = MainMenu.Items(i);
    const int subCount = top->Count();
    for (int j = 0; j < subCount; ++j) {
      tk::MenuItem* item = top->Items(j);
      if (item->ShortCut() == pressed) item->Click();
    }
  }
}

}  // namespace lumivo
