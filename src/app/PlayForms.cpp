/*
 * Wires the main window together and carries it through creation and destruction. The constructor
 * builds the menu and points window, menu and timer events at member functions, most of them
 * handling a single command. FormCreate then makes the strip, sizes the client area around it and
 * leaves loading the history until after the first paint. Playing is the shared test that handlers
 * and timers use before they talk to the player. On destruction playback stops first, and a
 * history save still due is written after it.
 */
#include "PlayForms.h"

#include "Application.h"
#include "Dialogs.h"
#include "Files.h"
#include "PlayerState.h"
#include "ProductInfo.h"

namespace lumivo {

TPlayForm* PlayForm = nullptr;
// Empty until FormCreate fills it, so nothing that runs earlier can build a path from it.
std::wstring AppDir;

namespace {

// accessKey: the caption's letter Alt picks the item with, unique in its menu.
void SetUpItem(tk::MenuItem& item, const wchar_t* caption, wchar_t accessKey, tk::ShortCutValue shortcut = 0) {
  item.SetCaption(caption);
  item.SetAccessKey(accessKey);
  // Set even when 0, which stands for no shortcut; separators and submenu headings come through
  // here with the default.
  item.SetShortCut(shortcut);
}

}  // namespace

TPlayForm::TPlayForm() {
  SetCaption(IdleCaption());
  SetColor(tk::clBtnFace);
  BuildMenu();
  SetMenu(&MainMenu);
  OnCreate = [this](tk::Object* s) { FormCreate(s); };
  OnDestroy = [this](tk::Object* s) { FormDestroy(s); };
  OnClick = [this](tk::Object* s) { FormClick(s); };
  OnResize = [this](tk::Object* s) { FormResize(s); };
  OnKeyDown = [this](tk::Object* s, uint16_t& key, tk::ShiftState shift) { FormKeyDown(s, key, shift); };
  SetAcceptFiles(true);
  OnDropFiles = [this](tk::Object* s, const std::vector<std::wstring>& files) { FormDropFiles(s, files); };
  OnAppCommand = [this](tk::Object* s, uint16_t command) { return FormAppCommand(s, command); };
  // Timer events carry no sender, so the form passes itself to keep the handlers' usual signature.
  // Setting a handler starts nothing; each timer is started where its work falls due.
  AskTimer.OnTimer = [this] { AskTimerTimer(this); };
  NoticeTimer.OnTimer = [this] { NoticeTimerTimer(this); };
  RedrawTimer.OnTimer = [this] { RedrawTimerTimer(this); };
  StripTimer.OnTimer = [this] { StripTimerTimer(this); };
  FitTimer.OnTimer = [this] { FitTimerTimer(this); };
  SaveTimer.OnTimer = [this] { SaveTimerTimer(this); };
  OnMouseWheel = [this](tk::Object* s, int delta) { FormMouseWheel(s, delta); };
  OnDpiChanged = [this](tk::Object* s, int dpi) { FormDpiChanged(s, dpi); };
}

void TPlayForm::BuildMenu() {
  SetUpItem(FileMenuItem, L"File", L'F');
  // The low byte is the key and 0x4000 adds Ctrl: 0x4000 + 0x4F (the letter O) gives 0x404F. The
  // plain shortcuts below are the key code alone, such as 0x50 for P.
  SetUpItem(OpenMenuItem, L"Open...", L'O', 0x404F);  // Ctrl+O
  SetUpItem(RecentMenuItem, L"Recent Files", L'R');
  SetUpItem(ClearHistoryMenuItem, L"Clear History", L'C');
  SetUpItem(N2, L"-", 0);
  SetUpItem(N1, L"-", 0);
  SetUpItem(ExitMenuItem, L"Exit", L'X', tk::QuitShortCut());
  SetUpItem(PlayMenuItem, L"Play", L'P');
  // ShowPlayerState switches this caption between Play and Pause, and the strip's button copies
  // it. P occurs in both words, so the access key suits either.
  SetUpItem(PauseMenuItem, L"Play", L'P', 0x50);        // P
  SetUpItem(StopMenuItem, L"Stop", L'S', 0x53);         // S
  SetUpItem(FromStartMenuItem, L"Play From Start", L'R', 0x24);  // Home
  SetUpItem(N3, L"-", 0);
  SetUpItem(FullscreenMenuItem, L"Full Screen", L'F', 0x46);  // F
  SetUpItem(N4, L"-", 0);
  // W, because F belongs to Full Screen. For the same reason Previous File has V, Slower L and
  // Next Frame X: P, S and N are taken in this menu.
  SetUpItem(ForwardMenuItem, L"Forward", L'W', 0x27);   // Right arrow
  SetUpItem(BackwardMenuItem, L"Backward", L'B', 0x25); // Left arrow
  SetUpItem(N5, L"-", 0);
  SetUpItem(NextFileMenuItem, L"Next File", L'N', 0x22);      // PgDn
  SetUpItem(PreviousFileMenuItem, L"Previous File", L'V', 0x21);  // PgUp
  SetUpItem(N6, L"-", 0);
  SetUpItem(FasterMenuItem, L"Faster", L'A', 0xDD);           // ]
  SetUpItem(SlowerMenuItem, L"Slower", L'L', 0xDB);           // [
  SetUpItem(NormalSpeedMenuItem, L"Normal Speed", L'O', 0x08);  // Backspace
  SetUpItem(FrameStepMenuItem, L"Next Frame", L'X', 0xBE);    // .
  SetUpItem(HelpMenuItem, L"Help", L'H');
  SetUpItem(AboutMenuItem, L"About", L'A');

  FileMenuItem.Add(&OpenMenuItem);
  FileMenuItem.Add(&RecentMenuItem);
  FileMenuItem.Add(&N2);
  FileMenuItem.Add(&ClearHistoryMenuItem);
  FileMenuItem.Add(&N1);
  FileMenuItem.Add(&ExitMenuItem);
  PlayMenuItem.Add(&PauseMenuItem);
  PlayMenuItem.Add(&StopMenuItem);
  PlayMenuItem.Add(&FromStartMenuItem);
  PlayMenuItem.Add(&N3);
  PlayMenuItem.Add(&FullscreenMenuItem);
  PlayMenuItem.Add(&N4);
  PlayMenuItem.Add(&ForwardMenuItem);
  PlayMenuItem.Add(&BackwardMenuItem);
  PlayMenuItem.Add(&N5);
  PlayMenuItem.Add(&NextFileMenuItem);
  PlayMenuItem.Add(&PreviousFileMenuItem);
  PlayMenuItem.Add(&N6);
  PlayMenuItem.Add(&FasterMenuItem);
  PlayMenuItem.Add(&SlowerMenuItem);
  PlayMenuItem.Add(&NormalSpeedMenuItem);
  PlayMenuItem.Add(&FrameStepMenuItem);
  HelpMenuItem.Add(&AboutMenuItem);
  MainMenu.Add(&FileMenuItem);
  MainMenu.Add(&PlayMenuItem);
  MainMenu.Add(&HelpMenuItem);

  OpenMenuItem.OnClick = [this](tk::Object* s) { OpenMenuItemClick(s); };
  ExitMenuItem.OnClick = [this](tk::Object* s) { ExitMenuItemClick(s); };
  PauseMenuItem.OnClick = [this](tk::Object* s) { PauseMenuItemClick(s); };
  StopMenuItem.OnClick = [this](tk::Object* s) { StopMenuItemClick(s); };
  FullscreenMenuItem.OnClick = [this](tk::Object* s) { FullscreenMenuItemClick(s); };
  ForwardMenuItem.OnClick = [this](tk::Object* s) { ForwardMenuItemClick(s); };
  // Shares the Forward handler; only the sender tells the two directions apart. Previous File and
  // the three speed items share handlers in the same way.
  BackwardMenuItem.OnClick = [this](tk::Object* s) { ForwardMenuItemClick(s); };
  AboutMenuItem.OnClick = [this](tk::Object* s) { AboutMenuItemClick(s); };
  // By reference, so the handlers land on the form's own items. These items are not added to any
  // menu here.
  for (tk::MenuItem& item : RecentItems) item.OnClick = [this](tk::Object* s) { RecentItemClick(s); };
  ClearHistoryMenuItem.OnClick = [this](tk::Object* s) { ClearHistoryMenuItemClick(s); };
  FromStartMenuItem.OnClick = [this](tk::Object* s) { FromStartMenuItemClick(s); };
  NextFileMenuItem.OnClick = [this](tk::Object* s) { NextFileMenuItemClick(s); };
  PreviousFileMenuItem.OnClick = [this](tk::Object* s) { NextFileMenuItemClick(s); };
  FasterMenuItem.OnClick = [this](tk::Object* s) { SpeedMenuItemClick(s); };
  SlowerMenuItem.OnClick = [this](tk::Object* s) { SpeedMenuItemClick(s); };
  NormalSpeedMenuItem.OnClick = [this](tk::Object* s) { SpeedMenuItemClick(s); };
  FrameStepMenuItem.OnClick = [this](tk::Object* s) { FrameStepMenuItemClick(s); };
}

std::wstring TPlayForm::IdleCaption() const {
  // The constructor calls this, so the application's title must be set before the form is made.
  return tk::TheApplication().Title() + L" - " + kWebHost;
}

void TPlayForm::FormCreate(tk::Object*) {
  PlayerProcess.Close();
  AppDir = tk::ProgramDirectory();
  // Must precede the sizing below: it sets FStripHeight, which StripSpace returns. With that still
  // 0, the window would be 360 high and the strip would take its room from the video.
  CreateStrip();
  SetClientWidth(640);
  SetClientHeight(360 + StripSpace());
  FProbeLines.clear();
  FIdleColor = GetColor();
  // Read once the window shows: the first picture does not wait on the disk.
  PostAfterPaint([this] { LoadHistoryOnce(); });
}

// The process handle alone is not enough, since a player started beside its identify run already
// has one. PlayerHeard tests the handle instead, so that a player on trial is still drained and
// its end noticed.
bool TPlayForm::Playing() const { return PlayerProcess && FProbe == nullptr; }

void TPlayForm::FormDestroy(tk::Object*) {
  FitTimer.Stop();
  // Has to come before the FSaveDue test, or a save that stopping brings due would be lost with
  // the window.
  StopPlayback();
  // Nothing posted runs any more: what the playback left is written now.
  if (FSaveDue) SaveHistoryNow();
  FProbeLines.clear();
}

void TPlayForm::ExitMenuItemClick(tk::Object*) { Close(); }

void TPlayForm::AboutMenuItemClick(tk::Object*) {
  const std::wstring text = std::wstring(L"Lumivo ") + kVersion + L"\r\nFreeware License\r\n" + kWebUrl;
  tk::ShowMessageBox(Handle(), text, L"About", tk::MessageIcon::Information);
}

}  // namespace lumivo
