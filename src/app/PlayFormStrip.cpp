// The strip under the video: Play/Pause, the seek bar, the time, mute and
// the volume, each showing what the player reports.
#include "PlayForms.h"
#include "PlayerState.h"

namespace lumivo {

namespace {

// The widest time the label is sized for.
constexpr wchar_t kWidestTime[] = L"00:00:00 / 00:00:00  1.75x";

bool FullScreen(const tk::Form& form) { return form.GetBorderStyle() == tk::BorderStyle::None; }

}  // namespace

void TPlayForm::CreateStrip() {
  VideoArea.Create(Handle(), L"Video");
  VideoArea.SetParentColor(true);
  VideoArea.OnClick = [this](tk::Object* s) { FormClick(s); };
  Strip.Create(Handle(), L"Playback controls");
  FStripHeight = StripHeight(Dpi());
  // The window shows first, with the strip's room kept; its controls and
  // the library behind them come right after its first picture.
  PostAfterPaint([this] { CreateStripControls(); });
}

void TPlayForm::CreateStripControls() {
  if (PlayButton.Handle() || !Handle()) return;
  PlayButton.Create(Strip.Handle(), L"Play");
  SeekBar.Create(Strip.Handle());
  TimeLabel.Create(Strip.Handle());
  MuteButton.Create(Strip.Handle(), L"Mute", true);
  VolumeBar.Create(Strip.Handle());
  VolumeBar.SetRange(0, 100);
  // Screen readers: the bars by name, the seek bar's tenths told as seconds.
  SeekBar.SetAccessibleName(L"Position");
  SeekBar.SetValueUnit(kBarTicksPerSecond);
  VolumeBar.SetAccessibleName(L"Volume");
  // Tab walks the strip left to right; the time between is text, no stop.
  PlayButton.SetTabStop(true);
  SeekBar.SetTabStop(true);
  MuteButton.SetTabStop(true);
  VolumeBar.SetTabStop(true);
  // An arrow on a focused bar moves as the window's keys do.
  SeekBar.SetLineSize(SecondsToBarTicks(kSeekStepSeconds));
  VolumeBar.SetLineSize(kVolumeStep);
  PlayButton.OnClick = [this](tk::Object* s) { PlayButtonClick(s); };
  SeekBar.OnChange = [this](tk::Object* s, bool finished) { SeekBarChange(s, finished); };
  MuteButton.OnClick = [this](tk::Object* s) { MuteButtonClick(s); };
  VolumeBar.OnChange = [this](tk::Object* s, bool finished) { VolumeBarChange(s, finished); };
  FormDpiChanged(this, Dpi());
  ShowStripState();
}

int TPlayForm::StripSpace() const { return FullScreen(*this) ? 0 : FStripHeight; }

void TPlayForm::FormDpiChanged(tk::Object*, int dpi) {
  const int before = FStripHeight;
  FStripHeight = StripHeight(dpi);
  if (PlayButton.Handle() && FStripFont.CreateForDpi(dpi)) {
    PlayButton.SetFont(FStripFont);
    TimeLabel.SetFont(FStripFont);
    MuteButton.SetFont(FStripFont);
  }
  FTimeTextWidth = TimeLabel.TextWidth(kWidestTime);
  // The video area keeps its pixels; the window takes the strip's change.
  if (before != 0 && before != FStripHeight && !FullScreen(*this) && !Maximized() && !Minimized()) {
    SetClientHeight(ClientHeight() - before + FStripHeight);
  }
  LayOutStrip();
}

void TPlayForm::LayOutStrip() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  const bool fullScreen = FullScreen(*this);
  const int videoHeight = height - StripSpace() > 0 ? height - StripSpace() : 0;
  VideoArea.SetBounds(0, 0, width, videoHeight);
  // Once the area has its new size on screen, and the player has seen it,
  // the player draws its picture again: paused, it would not.
  if (Playing()) {
    PostAfterPaint([this] {
      FRedrawsDue = 2;
      RedrawTimer.Start(kFirstRedrawMs);
    });
  }
  Strip.SetBounds(0, height - FStripHeight, width, FStripHeight);
  Strip.SetVisible(!fullScreen || FStripReveal.Shown());
  // Over the video in full screen.
  if (fullScreen) Strip.BringToFront();
  const StripLayout boxes = lumivo::LayOutStrip(width, Dpi(), FTimeTextWidth);
  PlayButton.SetBounds(boxes.play.left, boxes.play.top, boxes.play.width, boxes.play.height);
  SeekBar.SetBounds(boxes.seek.left, boxes.seek.top, boxes.seek.width, boxes.seek.height);
  TimeLabel.SetBounds(boxes.time.left, boxes.time.top, boxes.time.width, boxes.time.height);
  MuteButton.SetBounds(boxes.mute.left, boxes.mute.top, boxes.mute.width, boxes.mute.height);
  VolumeBar.SetBounds(boxes.volume.left, boxes.volume.top, boxes.volume.width, boxes.volume.height);
}

void TPlayForm::ShowStripState() {
  // Someone needs the strip before its first picture was out.
  if (!PlayButton.Handle()) CreateStripControls();
  if (!PlayButton.Handle()) return;
  const bool playing = Playing();
  const PlayerReport& report = PlayerSlaveChannel.Report();
  PlayButton.SetCaption(PauseMenuItem.Caption());
  PlayButton.SetEnabled(playing);

  const bool lengthKnown = playing && report.lengthKnown && report.length > 0;
  SeekBar.SetEnabled(lengthKnown);
  SeekBar.SetRange(0, lengthKnown ? SecondsToBarTicks(report.length) : 0);
  const double position = report.positionKnown ? report.position : 0;
  const double length = lengthKnown ? report.length : 0;
  std::wstring time = IdleTimeText();
  double shownAt = 0;
  if (playing && (SeekBar.Tracking() || PlayerSlaveChannel.SeekPending())) {
    // The point the hand is on, or went to, until the player says where it is.
    shownAt = BarTicksToSeconds(SeekBar.Position());
    time = PlaybackTimeText(shownAt, length);
  } else if (playing) {
    shownAt = position;
    time = PlaybackTimeText(position, length);
    SeekBar.SetPosition(lengthKnown ? SecondsToBarTicks(position) : 0);
  } else {
    SeekBar.SetPosition(0);
  }
  SeekBar.SetValueText(PositionValueText(shownAt, length));
  // "Resumed at 12:34" for its while, in place of the time.
  if (playing && NoticeTimer.Running()) time = FNotice;
  if (playing && !FSpeed.Normal()) time += L"  " + FSpeed.StripText();
  TimeLabel.SetText(time);

  const bool audio = playing && report.audio == AudioState::kPresent;
  MuteButton.SetEnabled(audio);
  VolumeBar.SetEnabled(audio);
  MuteButton.SetChecked(audio && report.muteKnown && report.muted);
  // Muted, the player reads 0; the slider keeps the volume that comes back,
  // and the volume keys step from it.
  const bool muted = report.muteKnown && report.muted;
  if (!VolumeBar.Tracking() && audio && report.volumeKnown && !muted) {
    VolumeBar.SetPosition(SteppedVolume(report.volume, 0));
  }
  VolumeBar.SetValueText(VolumeValueText(VolumeBar.Position()));
}

void TPlayForm::PlayButtonClick(tk::Object*) { PauseMenuItem.Click(); }

void TPlayForm::SeekBarChange(tk::Object*, bool finished) {
  if (!Playing()) return;
  if (finished) {
    const PlayerChannel::OneWrite together(PlayerSlaveChannel);
    if (PlayerSlaveChannel.Seek(BarTicksToSeconds(SeekBar.Position()))) AskAfterCommand();
  }
  ShowStripState();
}

void TPlayForm::VolumeBarChange(tk::Object*, bool) {
  if (!Playing()) return;
  // Heard at once, as the hand moves.
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  if (!PlayerSlaveChannel.SetVolume(VolumeBar.Position())) return;
  FSound.VolumeSet(VolumeBar.Position());
  VolumeBar.SetValueText(VolumeValueText(VolumeBar.Position()));
  SoundChanged();
}

void TPlayForm::MuteButtonClick(tk::Object*) { ToggleMute(); }

void TPlayForm::FormMouseWheel(tk::Object*, int delta) {
  const int notches = FWheel.Add(delta);
  if (notches != 0) ChangeVolume(notches);
}

void TPlayForm::ChangeVolume(int steps) {
  if (!Playing() || PlayerSlaveChannel.Report().audio != AudioState::kPresent) return;
  // From what the slider shows: a quick run of steps builds on the last one
  // before the player has answered it.
  const int volume = SteppedVolume(VolumeBar.Position(), steps);
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  if (!PlayerSlaveChannel.SetVolume(volume)) return;
  FSound.VolumeSet(volume);
  VolumeBar.SetPosition(volume);
  VolumeBar.SetValueText(VolumeValueText(volume));
  SoundChanged();
}

void TPlayForm::ToggleMute() {
  if (!Playing() || PlayerSlaveChannel.Report().audio != AudioState::kPresent) return;
  // From what the button shows, as the volume keys step from the slider: a
  // quick M M builds on the first before the player has answered it.
  const bool muted = !MuteButton.Checked();
  const PlayerChannel::OneWrite together(PlayerSlaveChannel);
  if (!PlayerSlaveChannel.SetMute(muted)) return;
  MuteButton.SetChecked(muted);
  // The slider keeps the volume unmuting gives back.
  FSound.MuteSet(muted, VolumeBar.Position());
  SoundChanged();
}

void TPlayForm::SoundChanged() {
  // Read back from the player with the command, in its write.
  FAskSound = true;
  AskAfterCommand();
}

void TPlayForm::StripTimerTimer(tk::Object*) {
  if (!FullScreen(*this)) {
    StripTimer.Stop();
    return;
  }
  int x = 0;
  int y = 0;
  const bool atBottom = PointerPosition(x, y) && x >= 0 && x < ClientWidth() && y >= ClientHeight() - FStripHeight;
  const bool was = FStripReveal.Shown();
  if (FStripReveal.Update(atBottom, tk::MonotonicMs()) != was) LayOutStrip();
}

}  // namespace lumivo
