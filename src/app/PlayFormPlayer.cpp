// Hearing the running player: what it reports, and its own end.
#include <string>

#include "Dialogs.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerAnswers.h"
#include "PlayerLaunch.h"
#include "PlayerPicture.h"
#include "PlayerState.h"
#include "PlayerWatch.h"

namespace lumivo {

void TPlayForm::PlayerHeard() {
  if (!PlayerProcess) return;
  PlayerSlaveChannel.Drain();
  PlayerExit exit;
  if (PlayerHasEnded(exit)) {
    PlayerEnded(exit);
    return;
  }
  DeliverWaitingKeys();
  ShowPlayerState();
  DeliverSoundKeys();
  KeepAsking();
}

void TPlayForm::AskTimerTimer(tk::Object*) {
  if (!Playing() || Minimized()) {
    // Restoring the window asks again (FormResize).
    AskTimer.Stop();
    return;
  }
  AskPlayerState();
}

void TPlayForm::KeepAsking() {
  const PlayerReport& report = PlayerSlaveChannel.Report();
  // Until it has said it plays, or while the volume is still to be read,
  // it is asked on the beat too.
  const bool moving = !report.pauseKnown || !report.paused || FAskSound;
  if (Playing() && moving && !Minimized()) {
    if (!AskTimer.Running()) AskTimer.Start(kAskIntervalMs);
  } else {
    AskTimer.Stop();
  }
}

void TPlayForm::AskAfterCommand() {
  AskPlayerState();
  // Paused now or not, the answer decides whether the beat goes on.
  if (Playing() && !Minimized() && !AskTimer.Running()) AskTimer.Start(kAskIntervalMs);
}

void TPlayForm::NoticeTimerTimer(tk::Object*) {
  NoticeTimer.Stop();
  ShowStripState();
}

void TPlayForm::ShowNotice(const std::wstring& text) {
  FNotice = text;
  if (text.empty()) {
    NoticeTimer.Stop();
  } else {
    NoticeTimer.Start(kNoticeMs);
  }
  ShowStripState();
}

void TPlayForm::RedrawTimerTimer(tk::Object*) {
  if (!Playing() || --FRedrawsDue <= 0) {
    RedrawTimer.Stop();
    FRedrawsDue = 0;
  } else {
    RedrawTimer.Start(kLastRedrawMs);
  }
  if (Playing()) RedrawPlayerPicture();
}

void TPlayForm::AskPlayerState() {
  // A player still busy with the last round is not asked another: the
  // room left under the bound stays for the user's seeks and volume.
  constexpr uint32_t kRound = 5;
  if (!Playing()) return;
  if (PlayerSlaveChannel.Unanswered() >= kRound) return;
  const PlayerReport& report = PlayerSlaveChannel.Report();
  PlayerQuestion round[kRound];
  uint32_t count = 0;
  round[count++] = PlayerQuestion::kPaused;
  round[count++] = PlayerQuestion::kPosition;
  if (!report.lengthKnown) round[count++] = PlayerQuestion::kLength;
  // The sound changes only by our own commands: asked at the start and
  // after each change. A player without audio output says so once.
  const bool sound = FAskSound && report.audio != AudioState::kAbsent;
  if (sound) {
    // Mute first: muted, the player reads volume 0, and an answer heard on
    // its own must find the mute already known, or the slider takes the 0.
    round[count++] = PlayerQuestion::kMute;
    round[count++] = PlayerQuestion::kVolume;
  }
  if (PlayerSlaveChannel.Ask(round, count) && sound) FAskSound = false;
}

void TPlayForm::ShowPlayerState() {
  const PlayerReport& report = PlayerSlaveChannel.Report();
  if (report.answers == FAnswersShown) return;
  FAnswersShown = report.answers;
  if (report.pauseKnown) {
    const wchar_t* caption = report.paused ? L"Play" : L"Pause";
    if (PauseMenuItem.Caption() != caption) PauseMenuItem.SetCaption(caption);
  }
  ShowStripState();
}

void TPlayForm::PlayerEnded(const PlayerExit& exit) {
  // Its last words may still wait in the pipe.
  PlayerSlaveChannel.Drain();
  const std::wstring file = FCurrentFile;
  // A clean end is the clip played out: next time it starts afresh.
  FPlayedToEnd = !exit.signal && exit.code == 0;
  StopPlayback();
  if (!exit.signal && exit.code == 0) {
    // The end of the clip, or the player's own quit: nothing went wrong.
    FReplayFile = file;
    return;
  }
  tk::ShowMessageBox(Handle(), PlayerStoppedText(exit), L"Error", tk::MessageIcon::Error);
}

}  // namespace lumivo
