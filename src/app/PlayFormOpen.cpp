// Opening a file: installation check, probe, sizing and launch; and stopping.
#include <algorithm>

#include "Application.h"
#include "AwakeWhilePlaying.h"
#include "Dialogs.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerFile.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "PlayerWatch.h"
#include "ProbeRun.h"
#include "ProductInfo.h"
#include "RecentMenu.h"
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

// Keys given while a file opens wait for the player it starts; an open
// that starts none takes them along.
class ScopedAwait {
 public:
  ScopedAwait() { AwaitPlayer(); }
  ~ScopedAwait() {
    if (!PlayerProcess) DropWaitingKeys();
  }
  ScopedAwait(const ScopedAwait&) = delete;
  ScopedAwait& operator=(const ScopedAwait&) = delete;
};

}  // namespace

void TPlayForm::OpenMenuItemClick(tk::Object*) {
  // One open at a time: a request made while one runs is ignored.
  if (FOpening) return;
  tk::OpenDialog dialog;
  dialog.DefaultExt = L".f4v";
  dialog.Filter = L"Flash Video File (*.f4v,*.flv)|*.f4v;*.flv;";
  dialog.FileMustExist = true;
  // Where the user was last.
  LoadHistoryOnce();
  if (!FLastFile.empty()) dialog.InitialDir = FolderPart(FLastFile);
  bool chosen = false;
  {
    // The dialog's own loop runs our posted work and timers too.
    const ScopedFlag opening(FOpening);
    chosen = dialog.Execute(Handle());
  }
  if (chosen) {
    // Chosen after any file handed over meanwhile: the choice wins.
    FHandedOver.clear();
    OpenMediaFile(dialog.FileName);
  } else {
    OpenHandedOver();
  }
}

void TPlayForm::OpenMediaFile(const std::wstring& fileName) {
  if (FOpening) return;
  OpenOne(fileName);
  OpenHandedOver();
}

void TPlayForm::OpenHandedOver() {
  // A file handed over while an open ran is not lost: the last one asked
  // for is opened once that open is over.
  while (!FOpening && !FHandedOver.empty() && Handle() != nullptr) {
    std::wstring next;
    next.swap(FHandedOver);
    OpenOne(next);
  }
}

void TPlayForm::OpenOne(const std::wstring& fileName) {
  const ScopedFlag opening(FOpening);
  // Looked at before anything stops: a name that leads nowhere leaves the
  // playback as it is.
  uint64_t size = 0;
  const MediaFileKind kind = KindOfMediaFile(fileName, &size);
  // A file that fails is passed over by the next walk through its folder.
  FFailedInFolder.push_back(FileNamePart(fileName));
  if (kind == MediaFileKind::kMissing) {
    tk::ShowMessageBox(Handle(), L"Cannot find " + fileName + L".", L"Error", tk::MessageIcon::Error);
    return;
  }
  // A folder, a FIFO or a device is there, but holds no video.
  if (kind == MediaFileKind::kOther) {
    tk::ShowMessageBox(Handle(), L"Cannot open this file.", L"Error", tk::MessageIcon::Error);
    return;
  }
  StopPlayback();
  FSoundKeys.clear();
  const ScopedAwait awaiting;
  if (!CheckPlayerInstalled()) return;

  // The play run starts beside the identify run, so that the first frame
  // costs one player start, not two; it draws on the colour it is keyed on.
  const double start = ResumeAt(fileName, size);
  PlayRequest request;
  request.player = FPlayerFile;
  request.directory = AppDir;
  request.host = VideoArea.Handle();
  request.colorKey = tk::ColorToRGB(tk::clBlack);
  request.fileName = fileName;
  request.volume = FSound.StartVolume();
  request.startTenths = static_cast<uint32_t>(start * 10);
  // Black from the start: the player's window takes the area as it finds it.
  SetColor(tk::clBlack);
  bool launched = false;
  if (!ProbeMediaFile(fileName, &request, &launched)) {
    // Refused, or stopped: the play run goes before it shows anything.
    if (PlayerProcess) EndPlayer();
    return;
  }

  // Names in any script play; only the video size decides.
  if (FVideoWidth == 0 || FVideoHeight == 0) {
    EndPlayer();
    SetColor(FIdleColor);
    tk::ShowMessageBox(Handle(), L"Cannot open this file.", L"Error", tk::MessageIcon::Error);
    return;
  }

  // The caption comes before the window moves: setting it repaints the
  // frame at once, and right after a resize that repaint is several times
  // dearer.
  SetCaption(tk::TheApplication().Title() + L" - " + fileName);

  // Opened: the walk's failures were of the folder before, or are past.
  if (FolderPart(fileName) != FolderPart(FLastFile)) FFailedInFolder.clear();
  FFailedInFolder.erase(std::remove(FFailedInFolder.begin(), FFailedInFolder.end(), FileNamePart(fileName)),
                        FFailedInFolder.end());
  RememberOpened(fileName, size);
  FCurrentSize = size;

  // Current before the window moves: its resize runs the aspect fit.
  FCurrentFile = fileName;
  SizeWindowForVideo();

  // Heard from now on the moment it speaks; a player nobody would hear is
  // not left to play.
  if (!launched || !WatchPlayer([this] { PlayerHeard(); })) {
    EndPlayer();
    const std::wstring text = std::wstring(L"Cannot run ") + PlayerProgramName() + L".";
    tk::ShowMessageBox(Handle(), text, L"Error", tk::MessageIcon::Error);
    return;
  }
  {
    // One write: a speed chosen since the start, keys that waited, the
    // first questions.
    const PlayerChannel::OneWrite together(PlayerSlaveChannel);
    if (FSpeed.Value() != FSpeedAtStart) PlayerSlaveChannel.SendLines(FSpeed.Command());
    ReleaseWaitingKeys();
    DeliverWaitingKeys();
    FAskSound = true;
    AskPlayerState();
  }
  AskTimer.Start(kAskIntervalMs);
  FNotice = start > 0 ? ResumedText(start) : std::wstring();
  if (start > 0) NoticeTimer.Start(kNoticeMs);
  HoldAwake(*this);
  Activate();
  PauseMenuItem.SetCaption(L"Pause");
  ShowStripState();
}

bool TPlayForm::CheckPlayerInstalled() {
  if (LocatePlayer(AppDir, FPlayerFile)) return true;
  tk::ShowErrorDialog(L"Player error, please reinstall this software.");
  return false;
}

bool TPlayForm::ProbeMediaFile(const std::wstring& fileName, const PlayRequest* alongside, bool* launched) {
  FProbeLines.clear();
  tk::TheScreen().SetCursor(tk::Cursor::HourGlass);
  // The window goes on painting and answering while the player reads the
  // file; Stop or closing the window ends the run.
  BackgroundProbe probe;
  FProbe = &probe;
  const bool started = probe.Start(MakeProbeCommand(FPlayerFile, AppDir, fileName));
  if (started && alongside) {
    // Keys wait until the file has passed; the sound and speed the user
    // chose go at once, before the first frame.
    HoldWaitingKeys();
    *launched = StartPlayer(*alongside);
    if (*launched) {
      const PlayerChannel::OneWrite together(PlayerSlaveChannel);
      const std::string commands = FSound.StartCommands();
      if (!commands.empty()) PlayerSlaveChannel.SendLines(commands);
      if (!FSpeed.Normal()) PlayerSlaveChannel.SendLines(FSpeed.Command());
      FSpeedAtStart = FSpeed.Value();
    }
  }
  if (started) {
    tk::TheApplication().ProcessMessagesUntil(probe.Finished(), [this] { return Handle() == nullptr; });
    // Closing or Stop: the run is not waited out.
    if (!probe.IsFinished()) probe.Cancel();
    probe.Wait();
  }
  FProbe = nullptr;
  tk::TheScreen().SetCursor(tk::Cursor::Default);
  if (Handle() == nullptr || tk::TheApplication().Terminated()) return false;

  const ProbeRunOutcome outcome = started ? probe.Outcome() : ProbeRunOutcome::NotStarted;
  const ProbeOutput& output = probe.Output();
  const wchar_t* refusal = nullptr;
  if (outcome == ProbeRunOutcome::Cancelled) {
    // Stopped on purpose: nothing to tell.
  } else if (outcome == ProbeRunOutcome::NotStarted) {
    refusal = L"Failed to open this file.";
  } else if (outcome == ProbeRunOutcome::TimedOut) {
    // A player that never ends has told us nothing usable.
    refusal = L"Failed to open this file, unknown format or damaged.";
  } else {
    FProbeLines = DecodeProbeLines(output);
    // The exit code decides before the output does.
    if (probe.ExitCode() != 0 || !output.HasText()) {
      refusal = L"Failed to open this file, unknown format or damaged.";
    } else {
      ScanVideoSize(FProbeLines, FVideoWidth, FVideoHeight);
      return true;
    }
  }
  // The play run of a file refused goes before the message shows.
  if (PlayerProcess) EndPlayer();
  if (alongside) SetColor(FIdleColor);
  if (refusal) tk::ShowErrorDialog(refusal);
  return false;
}

void TPlayForm::StopPlayback() {
  // Stop during an open ends it quietly.
  if (FProbe) FProbe->Cancel();
  RememberLeft();
  FPlayedToEnd = false;
  NoticeTimer.Stop();
  ReleaseAwake();
  AskTimer.Stop();
  RedrawTimer.Stop();
  FRedrawsDue = 0;
  EndPlayer();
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
