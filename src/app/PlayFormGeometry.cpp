// Aspect fit and full screen.
#include <windows.h>

#include "Geometry.h"
#include "PlayForms.h"
#include "Screen.h"

namespace lumivo {

void TPlayForm::FormResize(tk::Object*) {
  if (GetBorderStyle() == tk::BorderStyle::None) return;
  if (FCurrentFile.empty()) return;
  if (FVideoWidth <= 0 || FVideoHeight <= 0) return;
  // Each run reads the size afresh: the setters below re-enter us.
  const FitChange change = AspectFit(FVideoWidth, FVideoHeight, ClientWidth(), ClientHeight());
  if (change.side == FitSide::Width) SetClientWidth(change.value);
  if (change.side == FitSide::Height) SetClientHeight(change.value);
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
  SetWindowPos(Handle(), HWND_TOPMOST, Left(), Top(), Width(), Height(),
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TPlayForm::LeaveFullScreen() {
  SetMenu(&MainMenu);
  SetTop(FSavedTop);
  SetLeft(FSavedLeft);
  SetHeight(FSavedHeight);
  SetWidth(FSavedWidth);
  SetWindowPos(Handle(), HWND_NOTOPMOST, Left(), Top(), Width(), Height(),
               SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  SetBorderStyle(tk::BorderStyle::Sizeable);
}

}  // namespace lumivo
