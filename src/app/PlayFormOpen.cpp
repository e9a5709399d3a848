// Opening a file: installation check, probe, sizing and launch; and stopping.
#include <windows.h>

#include "Application.h"
#include "Commands.h"
#include "Dialogs.h"
#include "Geometry.h"
#include "PlayForms.h"
#include "PlayerFile.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "ProbeRun.h"
#include "ProductInfo.h"
#include "Screen.h"

namespace lumivo {

void TPlayForm::OpenMenuItemClick(tk::Object*) {
  tk::OpenDialog dialog;
  dialog.DefaultExt = L".f4v";
  dialog.Filter = L"Flash Video File (*.f4v,*.flv)|*.f4v;*.flv;";
  if (!dialog.Execute(Handle())) return;
  OpenMediaFile(dialog.FileName);
}

void TPlayForm::OpenMediaFile(const std::wstring& fileName) {
  StopPlayback();
  if (!CheckPlayerInstalled()) return;
  if (!IsExistingFile(fileName)) return;
  if (!ProbeMediaFile(fileName)) return;

  if (FVideoWidth == 0 || FVideoHeight == 0) {
    const wchar_t* text = HasNonAsciiChars(fileName) ? L"Cannot open, pelase rename this file name in English."
                                                     : L"Cannot open this file.";
    MessageBoxW(Handle(), text, L"Error", MB_OK | MB_ICONERROR);
    return;
  }

  bool changed = false;
  if (FVideoWidth > 0 && GetBorderStyle() != tk::BorderStyle::None && ClientWidth() != FVideoWidth) {
    SetClientWidth(FVideoWidth);
    changed = true;
  }
  if (FVideoHeight > 0 && GetBorderStyle() != tk::BorderStyle::None && ClientHeight() != FVideoHeight) {
    SetClientHeight(FVideoHeight);
    changed = true;
  }
  if (ClientWidth() < 640) SetClientWidth(640);
  if (ClientHeight() < 360) SetClientHeight(360);

  FCurrentFile = fileName;
  FormResize(this);

  if (changed) {
    const tk::Screen& screen = tk::TheScreen();
    SetLeft(CentreForVideo(screen.DesktopLeft(), screen.DesktopWidth(), Width()));
    SetTop(CentreForVideo(screen.DesktopTop(), screen.DesktopHeight(), Height()));
  }

  SetCaption(tk::TheApplication().Title() + L" - " + fileName);
  SetColor(tk::clBlack);

  // What a 32-bit player parses on 64-bit Windows: handles fit in 32 bits.
  const auto windowHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Handle()));
  const std::wstring commandLine =
      BuildPlayCommandLine(AppDir, windowHandle, ColorToHexRGB(tk::ColorToRGB(GetColor())), fileName);
  PlayerHostWindow = Handle();
  if (!LaunchPlayer(commandLine, AppDir)) {
    MessageBoxW(Handle(), L"Cannot run mplayer.exe.", L"Error", MB_OK | MB_ICONERROR);
    return;
  }
  PlayerProcess.Reset(PlayerProcessInfo.hProcess);
  SetActiveWindow(Handle());
  PauseMenuItem.SetCaption(L"Pause");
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
  bool result = false;
  FProbeLines.clear();
  const std::wstring commandLine = BuildProbeCommandLine(AppDir, fileName);
  tk::TheScreen().SetCursor(tk::Cursor::HourGlass);
  tk::TheApplication().ProcessMessages();

  ProbeOutput output;
  uint32_t exitCode = 0;
  if (RunProbeProcess(commandLine, output, exitCode) == ProbeRunOutcome::NotStarted) {
    tk::ShowErrorDialog(L"Failed to open this file.");
  } else {
    FProbeLines = ProbeLinesFromText(DecodeAnsi(output.Bytes()));
    // The exit code decides before the output does.
    if (exitCode != 0 || !output.HasText()) {
      tk::ShowErrorDialog(L"Failed to open this file, unknown format or damaged.");
    } else {
      ScanVideoSize(FProbeLines, FVideoWidth, FVideoHeight);
      result = true;
    }
  }

  tk::TheScreen().SetCursor(tk::Cursor::Default);
  tk::TheApplication().ProcessMessages();
  return result;
}

void TPlayForm::StopPlayback() {
  if (PlayerProcess) TerminateProcess(PlayerProcess.Get(), 0);
  PlayerProcess.Close();
  PlayerWindow = nullptr;
  FCurrentFile.clear();
  SetCaption(IdleCaption());
  FVideoWidth = 0;
  FVideoHeight = 0;
  if (PauseMenuItem.Caption() != L"Play") PauseMenuItem.SetCaption(L"Play");
  FProbeLines.clear();
  SetColor(FIdleColor);
}

}  // namespace lumivo
