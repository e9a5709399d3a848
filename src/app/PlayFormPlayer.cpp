// Hearing the running player: what it reports, and its own end.
#include <string>

#include "Dialogs.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerAnswers.h"
#include "PlayerLaunch.h"
#include "PlayerPicture.h"
#include "PlayerState.h"

namespace lumivo {

void TPlayForm::PlayerTimerTimer(tk::Object*) {
  if (!PlayerProcess) {
    PlayerTimer.Stop();
    return;
  }
  PlayerSlaveChannel.Drain();
  PlayerExit exit;
  if (PlayerHasEnded(exit)) {
    PlayerEnded(exit);
    return;
  }
  DeliverWaitingKeys();
  if (FTicksToRedraw > 0) {
    --FTicksToRedraw;
    if (FTicksToRedraw == 0 || FTicksToRedraw == kTicksToRedraw - kTicksToFirstRedraw) RedrawPlayerPicture();
  }
  if (FNoticeTicks > 0 && --FNoticeTicks == 0) ShowStripState();
  ShowPlayerState();
  DeliverSoundKeys();
  if (--FTicksToAsk <= 0) {
    AskPlayerState();
    FTicksToAsk = kTicksBetweenAsks;
  }
}

void TPlayForm::AskPlayerState() {
  // A player still busy with the last round is not asked another: the
  // room left under the bound stays for the user's seeks and volume.
  constexpr uint32_t kRound = 5;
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
    round[count++] = PlayerQuestion::kVolume;
    round[count++] = PlayerQuestion::kMute;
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
