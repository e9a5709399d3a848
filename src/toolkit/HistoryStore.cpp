#include "HistoryStore.h"

#include "StateStore.h"

namespace tk {

namespace {

// The file's history, under the lock. A damaged file goes aside, so one
// bad byte costs the history but never the start; false when the file
// exists but cannot be read, and must not be written over.
bool ReadHistory(lumivo::History& history) {
  history = lumivo::History();
  std::string bytes;
  switch (ReadStateFile(kHistoryFileName, bytes)) {
    case StateRead::kMissing:
      return true;
    case StateRead::kFailed:
      return false;
    case StateRead::kRead:
      break;
  }
  if (!lumivo::ParseHistory(bytes, history)) SetStateFileAside(kHistoryFileName);
  return true;
}

}  // namespace

lumivo::History LoadHistory() {
  StateLock lock(kHistoryFileName);
  lumivo::History history;
  ReadHistory(history);
  return history;
}

bool SaveHistory(lumivo::History& history) {
  StateLock lock(kHistoryFileName);
  lumivo::History disk;
  if (!ReadHistory(disk)) return false;
  history = lumivo::MergeHistories(disk, history);
  return WriteStateFileWhole(kHistoryFileName, lumivo::SerializeHistory(history));
}

}  // namespace tk
