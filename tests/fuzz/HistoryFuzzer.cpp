// The history file: any bytes either parse or leave the history empty;
// what parses writes back to text that parses to the same history and
// writes back byte for byte; and any name's bytes survive the file.
#include <cstdint>
#include <string>

#include "FuzzText.h"
#include "History.h"

using lumivo::History;
using lumivo::HistoryEntry;

namespace {

bool SameEntries(const History& a, const History& b) {
  if (a.ClearedAt() != b.ClearedAt() || a.Entries().size() != b.Entries().size()) return false;
  for (size_t i = 0; i < a.Entries().size(); ++i) {
    const HistoryEntry& x = a.Entries()[i];
    const HistoryEntry& y = b.Entries()[i];
    if (x.key != y.key || x.size != y.size || x.tenths != y.tenths || x.opened != y.opened ||
        x.changed != y.changed) {
      return false;
    }
  }
  return true;
}

void CheckFile(const std::string& text) {
  History history;
  history.Opened("/left/over", 1, 1);
  if (!lumivo::ParseHistory(text, history)) {
    FUZZ_CHECK(history.Entries().empty() && history.ClearedAt() == 0);
    return;
  }
  FUZZ_CHECK(history.Entries().size() <= History::kMaxEntries);
  FUZZ_CHECK(history.Recent().size() <= History::kMaxRecent);
  for (size_t i = 0; i < history.Entries().size(); ++i) {
    const HistoryEntry& e = history.Entries()[i];
    FUZZ_CHECK(!e.key.empty() && e.changed > history.ClearedAt() && e.tenths <= History::kMaxTenths);
    if (i > 0) FUZZ_CHECK(history.Entries()[i - 1].key < e.key);
  }
  const std::string written = lumivo::SerializeHistory(history);
  History again;
  FUZZ_CHECK(lumivo::ParseHistory(written, again));
  FUZZ_CHECK(SameEntries(history, again));
  FUZZ_CHECK(lumivo::SerializeHistory(again) == written);
  // A window merging the file with itself, or with nothing, changes nothing.
  FUZZ_CHECK(SameEntries(lumivo::MergeHistories(history, history), history));
  FUZZ_CHECK(SameEntries(lumivo::MergeHistories(History(), history), history));
}

// The bytes as one name: written and read back exactly.
void CheckName(const std::string& key) {
  if (key.empty()) return;
  History history;
  history.Opened(key, key.size(), 7);
  history.Left(key, key.size(), 33.3, 8);
  const std::string written = lumivo::SerializeHistory(history);
  // One line for the header, one for the stamp, one for the name.
  size_t lines = 0;
  for (char c : written) lines += c == '\n';
  FUZZ_CHECK(lines == 3);
  History back;
  FUZZ_CHECK(lumivo::ParseHistory(written, back));
  FUZZ_CHECK(back.Entries().size() == 1 && back.Entries()[0].key == key);
  FUZZ_CHECK(back.StartAt(key, key.size()) == 33.3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    CheckName(bytes);
  } else {
    CheckFile(bytes);
  }
  return 0;
}
