// Hearing the running player: what it reports, and its own end.
#include <string>

#include "DecimalText.h"
#include "Dialogs.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerAnswers.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"

namespace lumivo {

namespace {

std::wstring ExitCodeText(uint32_t code) {
  // Small codes are the player's own; large ones are the system's status values.
  return code <= 0xFFFF ? DecimalText(code) : HexText(code);
}

}  // namespace

void TPlayForm::PlayerTimerTimer(tk::Object*) {
  if (!PlayerProcess) {
    PlayerTimer.Stop();
    return;
  }
  PlayerSlaveChannel.Drain();
  uint32_t exitCode = 0;
  if (PlayerHasEnded(exitCode)) {
    PlayerEnded(exitCode);
    return;
  }
  DeliverWaitingKeys();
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

void TPlayForm::PlayerEnded(uint32_t exitCode) {
  // Its last words may still wait in the pipe.
  PlayerSlaveChannel.Drain();
  const std::wstring file = FCurrentFile;
  StopPlayback();
  if (exitCode == 0) {
    // The end of the clip, or the player's own quit: nothing went wrong.
    FReplayFile = file;
    return;
  }
  const std::wstring text = L"The player stopped unexpectedly (exit code " + ExitCodeText(exitCode) + L").";
  tk::ShowMessageBox(Handle(), text, L"Error", tk::MessageIcon::Error);
}

}  // namespace lumivo
