// The one main window: its menu, its handlers and the playback it drives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Controls.h"
#include "Form.h"
#include "History.h"
#include "Menu.h"
#include "PlaybackSpeed.h"
#include "PlaybackStrip.h"
#include "PlayerExit.h"
#include "ProbeRun.h"
#include "SoundMemory.h"
#include "Timer.h"
#include "TextLines.h"

namespace lumivo {

struct PlayRequest;

// The player is heard the moment it writes or ends; it is asked where it
// is this often, and only while it plays in a window that is not
// minimized: paused or hidden, nothing wakes the window.
inline constexpr uint32_t kAskIntervalMs = 250;
// From the video area's new size on screen to the player's redraws: one
// soon, one later for a busy player that had not yet seen the size.
inline constexpr uint32_t kFirstRedrawMs = 250;
inline constexpr uint32_t kLastRedrawMs = 750;
// How long a notice stands in the strip in place of the time.
inline constexpr uint32_t kNoticeMs = 3000;
// How often full screen looks for the pointer at the bottom edge.
inline constexpr uint32_t kStripTickMs = 100;
// A size the user or the window manager gives is fitted to the video's shape
// once it has stood this long: a manager refuses a client's resize while the
// user still drags, and Wine then keeps the refused size as the window's.
inline constexpr uint32_t kFitSettleMs = 400;
// The history is written this long after what changed it, out of a
// starting player's way.
inline constexpr uint32_t kHistorySaveDelayMs = 2000;

class TPlayForm : public tk::Form {
 public:
  TPlayForm();

  // Components, in their declared order.
  tk::MainMenu MainMenu;
  tk::MenuItem FileMenuItem;
  tk::MenuItem HelpMenuItem;
  tk::MenuItem OpenMenuItem;
  tk::MenuItem N1;
  tk::MenuItem ExitMenuItem;
  tk::MenuItem AboutMenuItem;
  tk::MenuItem PlayMenuItem;
  tk::MenuItem PauseMenuItem;
  tk::MenuItem N3;
  tk::MenuItem FullscreenMenuItem;
  tk::MenuItem N4;
  tk::MenuItem ForwardMenuItem;
  tk::MenuItem BackwardMenuItem;
  tk::MenuItem StopMenuItem;
  tk::MenuItem RecentMenuItem;
  // The recent files shown, in order; as many as the history holds.
  tk::MenuItem RecentItems[History::kMaxRecent];
  tk::MenuItem ClearHistoryMenuItem;
  tk::MenuItem N2;
  tk::MenuItem FromStartMenuItem;
  tk::MenuItem N5;
  tk::MenuItem NextFileMenuItem;
  tk::MenuItem PreviousFileMenuItem;
  tk::MenuItem N6;
  tk::MenuItem FasterMenuItem;
  tk::MenuItem SlowerMenuItem;
  tk::MenuItem NormalSpeedMenuItem;
  tk::MenuItem FrameStepMenuItem;
  // Asks the playing player where it is.
  tk::Timer AskTimer;
  // Takes a notice in the strip away again.
  tk::Timer NoticeTimer;
  // Has the player draw its picture again for the video area's new size.
  tk::Timer RedrawTimer;
  // The player draws into this area; the strip lies under it.
  tk::Panel VideoArea;
  tk::Panel Strip;
  tk::Button PlayButton;
  tk::TrackBar SeekBar;
  tk::Label TimeLabel;
  tk::Button MuteButton;
  tk::TrackBar VolumeBar;
  // In full screen: shows the strip while the pointer is at the bottom edge.
  tk::Timer StripTimer;
  // Fits a size given from outside once it stops changing.
  tk::Timer FitTimer;
  // Writes the history a while after it changed.
  tk::Timer SaveTimer;

  // Event handlers.
  void ExitMenuItemClick(tk::Object* sender);
  void FormCreate(tk::Object* sender);
  void FormDestroy(tk::Object* sender);
  void OpenMenuItemClick(tk::Object* sender);
  void FormResize(tk::Object* sender);
  void AboutMenuItemClick(tk::Object* sender);
  void PauseMenuItemClick(tk::Object* sender);
  void FormClick(tk::Object* sender);
  void FullscreenMenuItemClick(tk::Object* sender);
  void FormKeyDown(tk::Object* sender, uint16_t& key, tk::ShiftState shift);
  void ForwardMenuItemClick(tk::Object* sender);
  void StopMenuItemClick(tk::Object* sender);
  void FormDropFiles(tk::Object* sender, const std::vector<std::wstring>& files);
  bool FormAppCommand(tk::Object* sender, uint16_t command);
  void AskTimerTimer(tk::Object* sender);
  void NoticeTimerTimer(tk::Object* sender);
  void RedrawTimerTimer(tk::Object* sender);
  void PlayButtonClick(tk::Object* sender);
  void SeekBarChange(tk::Object* sender, bool finished);
  void MuteButtonClick(tk::Object* sender);
  void VolumeBarChange(tk::Object* sender, bool finished);
  void FormMouseWheel(tk::Object* sender, int delta);
  void FormDpiChanged(tk::Object* sender, int dpi);
  void StripTimerTimer(tk::Object* sender);
  void FitTimerTimer(tk::Object* sender);
  void SaveTimerTimer(tk::Object* sender);
  void RecentItemClick(tk::Object* sender);
  void ClearHistoryMenuItemClick(tk::Object* sender);
  void FromStartMenuItemClick(tk::Object* sender);
  void NextFileMenuItemClick(tk::Object* sender);
  void SpeedMenuItemClick(tk::Object* sender);
  void FrameStepMenuItemClick(tk::Object* sender);

  // The file named on our command line, opened from the event loop once the
  // window shows, as if chosen in the open dialog; nothing when empty.
  void OpenFromCommandLine(const std::wstring& argument);

  // Read-only views for whoever needs to know what the window is doing.
  const std::wstring& CurrentFile() const { return FCurrentFile; }
  int32_t VideoWidth() const { return FVideoWidth; }
  int32_t VideoHeight() const { return FVideoHeight; }
  // Height kept for the strip under the video area (0 in full screen, where it floats over the video).
  int StripSpace() const;
  const TextLines& ProbeLines() const { return FProbeLines; }

 private:
  friend class TPlayFormTestAccess;

  void StopPlayback();
  void OpenMediaFile(const std::wstring& fileName);
  void OpenOne(const std::wstring& fileName);
  void OpenHandedOver();
  // The identify run, with the play run of `alongside` (if any) started
  // beside it; `launched` says whether that started. True when the file may play.
  bool ProbeMediaFile(const std::wstring& fileName, const PlayRequest* alongside = nullptr,
                      bool* launched = nullptr);
  // A player that plays the current file: one still on trial beside its
  // identify run is not there yet for commands, questions or clicks.
  bool Playing() const;
  bool CheckPlayerInstalled();

  void PlayerEnded(const PlayerExit& exit);
  // The running player wrote or ended: what it said is shown at once.
  void PlayerHeard();
  void ShowPlayerState();
  void AskPlayerState();
  // A command that changes the player's state went: its questions follow
  // it in the same write (the caller holds a PlayerChannel::OneWrite).
  void AskAfterCommand();
  // The position is asked on a beat only while it moves and can be seen.
  void KeepAsking();
  void ShowNotice(const std::wstring& text);

  void BuildMenu();
  void CreateStrip();
  void CreateStripControls();
  void LayOutStrip();
  void ShowStripState();
  void ChangeVolume(int steps);
  void ToggleMute();
  // Up, Down and M: they wait, in order, while the player cannot say yet
  // what sound it has (a file opening, its first frames).
  void SoundKey(uint16_t key);
  void DeliverSoundKeys();
  void SoundChanged();
  void EnterFullScreen();
  void LeaveFullScreen();
  // The window sized and placed for the video, inside its work area.
  void SizeWindowForVideo();
  // The aspect fit of the size the window has, inside the work area.
  void FitToVideo();
  std::wstring IdleCaption() const;

  // The history read once, after the window's first picture or at the first open.
  void LoadHistoryOnce();
  // Where the file starts (0: from the beginning).
  double ResumeAt(const std::wstring& fileName, uint64_t size);
  // The file just opened heads the recent list.
  void RememberOpened(const std::wstring& fileName, uint64_t size);
  // The playback ending now leaves its file where it is, for the next open.
  void RememberLeft();
  void SaveHistoryNow();
  void SaveHistorySoon();
  void ShowRecentFiles();
  // The next or previous video of the current (or last) file's folder.
  void OpenInFolder(bool forward);
  void SendSpeed();

  int32_t FSavedTop = 0;
  int32_t FSavedLeft = 0;
  int32_t FSavedHeight = 0;
  int32_t FSavedWidth = 0;
  tk::Color FIdleColor = 0;
  std::wstring FCurrentFile;
  // The player program the installation check found.
  std::wstring FPlayerFile;
  // A string list held in one block of characters (a long output has
  // hundreds of thousands of lines).
  TextLines FProbeLines;
  int32_t FVideoWidth = 0;
  int32_t FVideoHeight = 0;
  // A video opened while maximized or minimized: sized for it on the restore.
  bool FSizeOnRestore = false;
  // The fit's last request, so that one the window manager refused is not made again.
  RefitMemory FRefits;
  // Set while an open runs, its dialog included: it pumps messages, and no
  // request handled then may start a second open inside the first.
  bool FOpening = false;
  // The file last handed over (command line, a second start) while an
  // open ran, to open once it is over.
  std::wstring FHandedOver;
  // The file whose clip played to its end: Play/Pause plays it again.
  std::wstring FReplayFile;
  // The identify run of the open under way, while it runs.
  BackgroundProbe* FProbe = nullptr;
  tk::Font FStripFont;
  int FStripHeight = 0;
  int FTimeTextWidth = 0;
  StripReveal FStripReveal;
  WheelNotches FWheel;
  // Sound keys given before the player could take them.
  std::vector<uint16_t> FSoundKeys;
  // The speed the play run was started at, beside its identify run.
  double FSpeedAtStart = 1;
  // The volume and mute are to be asked in the next round.
  bool FAskSound = false;
  // The user's volume and mute, given to every player started.
  SoundMemory FSound;
  History FHistory;
  bool FHistoryLoaded = false;
  // A save is posted and has not run yet.
  bool FSaveDue = false;
  // Opened files still to go to the system's recent list.
  std::vector<std::wstring> FSystemRecentDue;
  // The playing file's size, its key's second half.
  uint64_t FCurrentSize = 0;
  // The clip played to its end: it starts from the beginning next time.
  bool FPlayedToEnd = false;
  // The last file opened, for the open dialog's folder and the folder walk.
  std::wstring FLastFile;
  // Files of the folder that failed to open: the walk passes them.
  std::vector<std::wstring> FFailedInFolder;
  // Shown in the strip in place of the time while NoticeTimer runs.
  std::wstring FNotice;
  PlaybackSpeed FSpeed;
  // The player's answers already shown.
  uint32_t FAnswersShown = 0;
  // Redraws still due for the video area's new size.
  int FRedrawsDue = 0;
};

// The main window, once the application has made it.
extern TPlayForm* PlayForm;
// Our executable's directory with its trailing separator.
extern std::wstring AppDir;

}  // namespace lumivo
