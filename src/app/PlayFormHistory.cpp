// What Lumivo keeps between runs: where each file was left, the recent
// files, and the folder the user was in.
#include <algorithm>

#include "Dialogs.h"
#include "Files.h"
#include "HistoryStore.h"
#include "NaturalOrder.h"
#include "PlayForms.h"
#include "PlayerFile.h"
#include "PlayerState.h"
#include "RecentMenu.h"
#include "StateStore.h"
#include "SystemRecent.h"

namespace lumivo {

void TPlayForm::LoadHistoryOnce() {
  if (FHistoryLoaded) return;
  FHistoryLoaded = true;
  // Merged, not replaced: a file opened before the read is kept.
  History mine = FHistory;
  FHistory = MergeHistories(tk::LoadHistory(), mine);
  const std::vector<std::string> recent = FHistory.Recent();
  if (FLastFile.empty() && !recent.empty()) FLastFile = PathOfHistoryKey(recent.front());
  ShowRecentFiles();
}

void TPlayForm::SaveHistoryNow() {
  FSaveDue = false;
  SaveTimer.Stop();
  // A read-only or full disk loses the history, never the playback.
  tk::SaveHistory(FHistory);
  ShowRecentFiles();
  for (const std::wstring& file : FSystemRecentDue) tk::AddToSystemRecent(file);
  FSystemRecentDue.clear();
}

void TPlayForm::SaveHistorySoon() {
  // Written a while after the open or stop: the disk's flush and the
  // system's recent list would otherwise take their time from the player's
  // start. Exit writes at once.
  ShowRecentFiles();
  FSaveDue = true;
  if (!SaveTimer.Running()) SaveTimer.Start(kHistorySaveDelayMs);
}

void TPlayForm::SaveTimerTimer(tk::Object*) {
  SaveTimer.Stop();
  if (FSaveDue) SaveHistoryNow();
}

double TPlayForm::ResumeAt(const std::wstring& fileName, uint64_t size) {
  LoadHistoryOnce();
  return FHistory.StartAt(HistoryKeyOf(fileName), size);
}

void TPlayForm::RememberOpened(const std::wstring& fileName, uint64_t size) {
  LoadHistoryOnce();
  FHistory.Opened(HistoryKeyOf(fileName), size, tk::StateClockMs());
  FLastFile = fileName;
  FSystemRecentDue.push_back(fileName);
  SaveHistorySoon();
}

void TPlayForm::RememberLeft() {
  if (FCurrentFile.empty() || !Playing()) return;
  const PlayerReport& report = PlayerSlaveChannel.Report();
  // A player that never said where it was leaves the file where it started.
  if (!report.positionKnown && !FPlayedToEnd) return;
  const double duration = report.lengthKnown ? report.length : 0;
  const double start = ResumePosition(report.positionKnown ? report.position : 0, duration, FPlayedToEnd);
  FHistory.Left(HistoryKeyOf(FCurrentFile), FCurrentSize, start, tk::StateClockMs());
  SaveHistorySoon();
}

void TPlayForm::ShowRecentFiles() {
  while (RecentMenuItem.Count() > 0) RecentMenuItem.Remove(RecentMenuItem.Items(RecentMenuItem.Count() - 1));
  std::vector<std::wstring> paths;
  for (const std::string& key : FHistory.Recent()) paths.push_back(PathOfHistoryKey(key));
  const std::vector<std::wstring> texts = RecentMenuTexts(paths);
  for (size_t i = 0; i < texts.size() && i < History::kMaxRecent; ++i) {
    RecentItems[i].SetCaption(texts[i]);
    RecentItems[i].SetTag(static_cast<int32_t>(i));
    RecentMenuItem.Add(&RecentItems[i]);
  }
}

void TPlayForm::RecentItemClick(tk::Object* sender) {
  auto* item = dynamic_cast<tk::MenuItem*>(sender);
  if (!item || FOpening) return;
  const std::vector<std::string> recent = FHistory.Recent();
  const auto index = static_cast<size_t>(item->Tag());
  if (index >= recent.size()) return;
  const std::wstring file = PathOfHistoryKey(recent[index]);
  // Gone since: said once, and off the list.
  if (KindOfMediaFile(file) == MediaFileKind::kMissing) {
    tk::ShowMessageBox(Handle(), L"Cannot find " + file + L".", L"Error", tk::MessageIcon::Error);
    FHistory.DropFromRecent(recent[index], tk::StateClockMs());
    SaveHistoryNow();
    return;
  }
  OpenMediaFile(file);
}

void TPlayForm::ClearHistoryMenuItemClick(tk::Object*) {
  LoadHistoryOnce();
  FHistory.Clear(tk::StateClockMs());
  SaveHistoryNow();
}

void TPlayForm::OpenInFolder(bool forward) {
  if (FOpening) return;
  const std::wstring current = FCurrentFile.empty() ? FLastFile : FCurrentFile;
  if (current.empty()) return;
  const std::wstring folder = FolderPart(current);
  std::vector<std::wstring> names;
  if (!tk::FileNamesInFolder(folder, names)) return;
  std::wstring next;
  // At either end nothing happens.
  if (!NextInFolder(names, FileNamePart(current), forward, FFailedInFolder, next)) return;
  // The folder as the current name writes it, its separator included.
  OpenMediaFile(current.substr(0, current.size() - FileNamePart(current).size()) + next);
}

void TPlayForm::NextFileMenuItemClick(tk::Object* sender) { OpenInFolder(sender == &NextFileMenuItem); }

}  // namespace lumivo
