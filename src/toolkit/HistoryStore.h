// The history in its file of the state folder: read, merged and written
// whole under the state lock, so two windows at once lose neither's entries.
#pragma once
#include "History.h"

namespace tk {

// The file's name in the state folder (StateStore.h).
inline constexpr wchar_t kHistoryFileName[] = L"history";

// What the file holds. Empty when there is no file or it cannot be read;
// a damaged, foreign or future-format file is first set aside (".bad").
lumivo::History LoadHistory();

// Merges history into what the file holds now, writes the whole back and
// leaves the merge in history. False when nothing could be written (a
// read-only or full disk, a file that cannot be read); history is then
// still merged with what could be read, and playback goes on.
bool SaveHistory(lumivo::History& history);

}  // namespace tk
