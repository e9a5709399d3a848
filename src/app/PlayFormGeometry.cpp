// Sizing for the video, aspect fit and full screen.
#include "Geometry.h"
#include "PlayForms.h"
#include "PlayerState.h"
#include "Screen.h"

namespace lumivo {

void TPlayForm::FormResize(tk::Object*) {
  // Minimized, nobody sees the position: it is not asked for.
  if (Playing()) KeepAsking();
  // The layout follows the size the window has now, whoever gave it.
  LayOutStrip();
  if (SizingItself()) {
    FitTimer.Stop();
    FitToVideo();
    return;
  }
  // A size from outside, maybe one step of a drag: the fit waits until the
  // size has stood still.
  FitTimer.Start(kFitSettleMs);
}

void TPlayForm::FitTimerTimer(tk::Object*) {
  FitTimer.Stop();
  FitToVideo();
}

void TPlayForm::FitToVideo() {
  if (GetBorderStyle() == tk::BorderStyle::None) return;
  if (FCurrentFile.empty()) return;
  if (FVideoWidth <= 0 || FVideoHeight <= 0) return;
  // Maximized the window fills the work area and the player letterboxes;
  // minimized there is nothing to fit.
  if (Maximized() || Minimized()) return;
  // Opened while maximized or minimized: the size for that video comes now.
  if (FSizeOnRestore) {
    SizeWindowForVideo();
    return;
  }
  // Each run reads the size afresh: the setters below re-enter us.
  // The fit is the video area's; the strip's height comes on top, and the
  // window with its frame stays inside the work area.
  const int strip = StripSpace();
  const int width = ClientWidth();
  const int height = ClientHeight() - strip;
  const ResizeFit fit = FitResize(FVideoWidth, FVideoHeight, width, height, Width() - width, Height() - height,
                                  Left(), Top(), WorkArea());
  if (!fit.resize) return;
  // A window manager that keeps the user's size answers the request with
  // the old size again: then the window keeps it, the video area takes what
  // lies above the strip, and the player keeps the picture's shape inside.
  if (!FRefits.MayAsk(width, height, fit.width, fit.height)) return;
  if (fit.move) {
    SetClientBounds(fit.left, fit.top, fit.width, fit.height + strip);
  } else if (fit.height == height) {
    SetClientWidth(fit.width);
  } else if (fit.width == width) {
    SetClientHeight(fit.height + strip);
  } else {
    SetClientSize(fit.width, fit.height + strip);
  }
}

void TPlayForm::SizeWindowForVideo() {
  FRefits.Forget();
  // A maximized window stays so, filling the work area: the player fits the
  // picture inside it. The size for the video waits for the restore.
  FSizeOnRestore = Maximized() || Minimized();
  if (FSizeOnRestore) return;
  const bool bordered = GetBorderStyle() != tk::BorderStyle::None;
  const int strip = StripSpace();
  const VideoClientSize size =
      SizeForVideo(FVideoWidth, FVideoHeight, ClientWidth(), ClientHeight() - strip, bordered);
  if (!bordered) {
    SetClientSize(size.width, size.height);
    return;
  }
  const tk::Screen& screen = tk::TheScreen();
  const ScreenBox desktop{screen.DesktopLeft(), screen.DesktopTop(), screen.DesktopWidth(), screen.DesktopHeight()};
  const ScreenBox workArea = WorkArea();
  // Worked out first and made in one move of the window: each step on its
  // own resized and repainted it, which under Wine cost more than all the
  // rest of the open but the player's own runs. A menu bar that wraps at the
  // new width changes the frame; the window is placed again with that one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int frameWidth = Width() - ClientWidth();
    const int frameHeight = Height() - ClientHeight();
    // The strip is part of the frame around the video area here.
    const VideoWindow window = PlaceVideoWindow(FVideoWidth, FVideoHeight, size, frameWidth, frameHeight + strip,
                                                Left(), Top(), desktop, workArea);
    SetClientBounds(window.left, window.top, window.clientWidth, window.clientHeight + strip);
    if (Width() - ClientWidth() == frameWidth && Height() - ClientHeight() == frameHeight) break;
  }
}

void TPlayForm::FullscreenMenuItemClick(tk::Object*) {
  FullscreenMenuItem.SetChecked(!FullscreenMenuItem.Checked());
  if (FullscreenMenuItem.Checked()) {
    EnterFullScreen();
  } else {
    LeaveFullScreen();
  }
}

void TPlayForm::EnterFullScreen() {
  SetBorderStyle(tk::BorderStyle::None);
  FSavedTop = Top();
  FSavedLeft = Left();
  FSavedHeight = Height();
  FSavedWidth = Width();
  SetMenu(nullptr);
  // The virtual screen's own corner: 0,0 would leave a monitor to the left
  // of or above the primary one uncovered.
  const tk::Screen& screen = tk::TheScreen();
  SetTop(screen.DesktopTop());
  SetLeft(screen.DesktopLeft());
  SetClientHeight(screen.DesktopHeight());
  SetClientWidth(screen.DesktopWidth());
  SetTopmost(true);
  FStripReveal.Reset();
  LayOutStrip();
  StripTimer.Start(kStripTickMs);
}

void TPlayForm::LeaveFullScreen() {
  FRefits.Forget();
  SetMenu(&MainMenu);
  SetTop(FSavedTop);
  SetLeft(FSavedLeft);
  SetHeight(FSavedHeight);
  SetWidth(FSavedWidth);
  SetTopmost(false);
  SetBorderStyle(tk::BorderStyle::Sizeable);
  StripTimer.Stop();
  FStripReveal.Reset();
  LayOutStrip();
}

}  // namespace lumivo
