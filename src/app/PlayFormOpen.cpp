// Opening a file: installation check, probe, sizing and launch; and stopping.
#include <windows.h>

#include "Application.h"
#include "AwakeWhilePlaying.h"
#include "Commands.h"
#include "Dialogs.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerFile.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "ProbeRun.h"
#include "ProductInfo.h"
#include "Screen.h"

namespace lumivo {

namespace {

// Sets a flag for as long as it lives and puts back what it was.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = was_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

void TPlayForm::OpenMenuItemClick(tk::Object*) {
  // One open at a time: a request made while one runs is ignored.
  if (FOpening) return;
  tk::OpenDialog dialog;
  dialog.DefaultExt = L".f4v";
  dialog.Filter = L"Flash Video File (*.f4v,*.flv)|*.f4v;*.flv;";
  dialog.FileMustExist = true;
  bool chosen = false;
  {
    // The dialog's own loop runs our posted work and timers too.
    const ScopedFlag opening(FOpening);
    chosen = dialog.Execute(Handle());
  }
  if (chosen) OpenMediaFile(dialog.FileName);
}

void TPlayForm::OpenMediaFile(const std::wstring& fileName) {
  if (FOpening) return;
  const ScopedFlag opening(FOpening);
  // Looked at before anything stops: a name that leads nowhere leaves the
  // playback as it is.
  if (!IsExistingFile(fileName)) {
    const std::wstring text = L"Cannot find " + fileName + L".";
    MessageBoxW(Handle(), text.c_str(), L"Error", MB_OK | MB_ICONERROR);
    return;
  }
  StopPlayback();
  if (!CheckPlayerInstalled()) return;
  if (!ProbeMediaFile(fileName)) return;

  // Names in any script play; only the video size decides.
  if (FVideoWidth == 0 || FVideoHeight == 0) {
    MessageBoxW(Handle(), L"Cannot open this file.", L"Error", MB_OK | MB_ICONERROR);
    return;
  }

  // Caption and colour come before the window moves: setting the caption
  // repaints the frame at once, and right after a resize that repaint is
  // several times dearer. Nothing in between reads either.
  SetCaption(tk::TheApplication().Title() + L" - " + fileName);
  SetColor(tk::clBlack);

  // Current before the window moves: its resize runs the aspect fit.
  FCurrentFile = fileName;
  SizeWindowForVideo();

  // What a 32-bit player parses on 64-bit Windows: handles fit in 32 bits.
  const auto windowHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(VideoArea.Handle()));
  const std::wstring commandLine =
      BuildPlayCommandLine(AppDir, windowHandle, ColorToHexRGB(tk::ColorToRGB(GetColor())), fileName);
  PlayerHostWindow = VideoArea.Handle();
  if (!PlayerSlaveChannel.Create() || !LaunchPlayer(commandLine, AppDir, PlayerSlaveChannel.PlayerInput(),
                                                    PlayerSlaveChannel.PlayerOutput())) {
    PlayerSlaveChannel.Close();
    MessageBoxW(Handle(), L"Cannot run mplayer.exe.", L"Error", MB_OK | MB_ICONERROR);
    return;
  }
  PlayerSlaveChannel.ReleasePlayerEnds();
  PlayerProcess.Reset(PlayerProcessInfo.hProcess);
  FTicksToAsk = 0;
  FAskSound = true;
  PlayerTimer.Start(kPlayerTickMs);
  HoldAwake(*this);
  SetActiveWindow(Handle());
  PauseMenuItem.SetCaption(L"Pause");
  ShowStripState();
}

bool TPlayForm::CheckPlayerInstalled() {
  const std::wstring player = AppDir + kPlayerExeName;
  bool result = true;
  if (!IsExistingFile(player)) result = false;
  const PlayerMarks& marks = kShippedPlayerMarks;
  if (!VerifyPlayerFile(player, marks[0], marks[1], marks[2], marks[3])) result = false;
  if (!result) tk::ShowErrorDialog(L"Player error, please reinstall this software.");
  return result;
}

bool TPlayForm::ProbeMediaFile(const std::wstring& fileName) {
  FProbeLines.clear();
  tk::TheScreen().SetCursor(tk::Cursor::HourGlass);
  // The window goes on painting and answering while the player reads the
  // file; Stop or closing the window ends the run.
  BackgroundProbe probe;
  FProbe = &probe;
  const bool started = probe.Start(BuildProbeCommandLine(AppDir, fileName));
  if (started) {
    tk::TheApplication().ProcessMessagesUntil(probe.Finished(), [this] { return Handle() == nullptr; });
    // Closing or Stop: the run is not waited out.
    if (!probe.IsFinished()) probe.Cancel();
    WaitForSingleObject(probe.Finished(), INFINITE);
  }
  FProbe = nullptr;
  tk::TheScreen().SetCursor(tk::Cursor::Default);
  if (Handle() == nullptr || tk::TheApplication().Terminated()) return false;

  const ProbeRunOutcome outcome = started ? probe.Outcome() : ProbeRunOutcome::NotStarted;
  const ProbeOutput& output = probe.Output();
  bool result = false;
  if (outcome == ProbeRunOutcome::Cancelled) {
    // Stopped on purpose: nothing to tell.
  } else if (outcome == ProbeRunOutcome::NotStarted) {
    tk::ShowErrorDialog(L"Failed to open this file.");
  } else if (outcome == ProbeRunOutcome::TimedOut) {
    // A player that never ends has told us nothing usable.
    tk::ShowErrorDialog(L"Failed to open this file, unknown format or damaged.");
  } else {
    FProbeLines = DecodeProbeLines(output);
    // The exit code decides before the output does.
    if (probe.ExitCode() != 0 || !output.HasText()) {
      tk::ShowErrorDialog(L"Failed to open this file, unknown format or damaged.");
    } else {
      ScanVideoSize(FProbeLines, FVideoWidth, FVideoHeight);
      result = true;
    }
  }
  return result;
}

void TPlayForm::StopPlayback() {
  // Stop during an open ends it quietly.
  if (FProbe) FProbe->Cancel();
  ReleaseAwake();
  PlayerTimer.Stop();
  if (PlayerProcess) TerminateProcess(PlayerProcess.Get(), 0);
  PlayerProcess.Close();
  PlayerSlaveChannel.Close();
  DropWaitingKeys();
  PlayerWindow = nullptr;
  FReplayFile.clear();
  FCurrentFile.clear();
  SetCaption(IdleCaption());
  FVideoWidth = 0;
  FVideoHeight = 0;
  if (PauseMenuItem.Caption() != L"Play") PauseMenuItem.SetCaption(L"Play");
  FProbeLines.clear();
  SetColor(FIdleColor);
  FAnswersShown = 0;
  ShowStripState();
}

}  // namespace lumivo
