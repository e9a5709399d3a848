// Hearing the running player: what it reports, and its own end.
#include <windows.h>

#include <string>

#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerAnswers.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"

namespace lumivo {

namespace {

std::wstring ExitCodeText(uint32_t code) {
  wchar_t text[16];
  // Small codes are the player's own; large ones are the system's status values.
  swprintf(text, 16, code <= 0xFFFF ? L"%u" : L"0x%08X", code);
  return text;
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
  if (--FTicksToAsk <= 0) {
    AskPlayerState();
    FTicksToAsk = kTicksBetweenAsks;
  }
}

void TPlayForm::AskPlayerState() {
  PlayerSlaveChannel.Ask(kAskPaused);
  PlayerSlaveChannel.Ask(kAskPosition);
  if (!PlayerSlaveChannel.Report().lengthKnown) PlayerSlaveChannel.Ask(kAskLength);
}

void TPlayForm::ShowPlayerState() {
  const PlayerReport& report = PlayerSlaveChannel.Report();
  if (!report.pauseKnown) return;
  const wchar_t* caption = report.paused ? L"Play" : L"Pause";
  if (PauseMenuItem.Caption() != caption) PauseMenuItem.SetCaption(caption);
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
  MessageBoxW(Handle(), text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

}  // namespace lumivo
