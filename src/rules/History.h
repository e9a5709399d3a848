// What Lumivo keeps between runs: the files opened last and where each was
// left, with the one-entry-a-line text it is stored in. Portable.
//
// The file, in UTF-8 (every name byte that is not printable valid UTF-8 is
// written as \xHH, a backslash as \\):
//   lumivo-history 1
//   cleared <ms>
//   <opened ms> <changed ms> <size> <tenths> <name>
// "opened" orders the recent list (0: not on it); "changed" decides which of
// two copies of an entry is newer when two windows merge; "tenths" is where
// the file starts next time, in tenths of a second (0: from the beginning).
// Entries changed at or before "cleared" are gone (Clear History).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivo {

// A file's key: its full name as bytes. On Linux the name's own bytes; with
// 16-bit wide text (Windows) its UTF-16 as WTF-8 (UTF-8 that also carries
// lone surrogates), so every name has exactly one key and back.
std::string HistoryKeyOf(const std::wstring& path);
std::wstring PathOfHistoryKey(const std::string& key);
// WTF-8 both ways. False for bytes no UTF-16 gives (text is then empty).
std::string Wtf8FromUtf16(const std::u16string& text);
bool Utf16FromWtf8(const std::string& bytes, std::u16string& text);

struct HistoryEntry {
  std::string key;
  uint64_t size = 0;
  uint32_t tenths = 0;
  uint64_t opened = 0;
  uint64_t changed = 0;
};

class History {
 public:
  static constexpr size_t kMaxRecent = 10;
  static constexpr size_t kMaxEntries = 1000;
  // Under 100'000 hours, so any position fits.
  static constexpr uint32_t kMaxTenths = 3'599'999'999u;

  // A file was opened, by any way in: it heads the recent list. Another size
  // under the same name is another file: its old position goes.
  void Opened(const std::string& key, uint64_t size, uint64_t nowMs);
  // The file was left; startSeconds is what ResumePosition gave.
  void Left(const std::string& key, uint64_t size, double startSeconds, uint64_t nowMs);
  // Where the file starts when opened: 0 when unknown or of another size.
  double StartAt(const std::string& key, uint64_t size) const;
  // Off the recent list (a file gone since); its entry stays.
  void DropFromRecent(const std::string& key, uint64_t nowMs);
  // Forgets every entry, here and, through the stamp, in any merge after.
  void Clear(uint64_t nowMs);

  // Newest first, at most kMaxRecent.
  std::vector<std::string> Recent() const;
  // Sorted by key.
  const std::vector<HistoryEntry>& Entries() const { return entries_; }
  uint64_t ClearedAt() const { return cleared_; }

  // For the parser and the merge: an entry as read, kept if newer than the
  // clear and than a copy already held.
  void Take(const HistoryEntry& entry);
  void SetClearedAt(uint64_t ms);
  // Drops the oldest entries beyond kMaxEntries.
  void Trim();

 private:
  // A stamp after every one this history holds, and not before nowMs: two
  // changes in the same millisecond, or a clock set back, still order.
  uint64_t NextStamp(uint64_t nowMs) const;
  HistoryEntry& EntryFor(const std::string& key, uint64_t size);
  HistoryEntry* Find(const std::string& key);
  const HistoryEntry* Find(const std::string& key) const;

  std::vector<HistoryEntry> entries_;
  uint64_t cleared_ = 0;
};

// The file's text. Parse fails on a foreign or future file, any damaged
// line, a name twice, or text after the last line break; history is then
// left empty.
bool ParseHistory(const std::string& text, History& history);
std::string SerializeHistory(const History& history);

// Both windows' entries: for each name the newer copy, then the caps.
History MergeHistories(const History& disk, const History& mine);

// Where a file left at leftAt (seconds) of duration (0: unknown) starts next
// time: 2 s before, or 0 when left in its first or last 10 s or played to
// its end.
double ResumePosition(double leftAt, double duration, bool playedToEnd);
// "Resumed at 12:34" (h:mm:ss from an hour), as the strip writes time.
std::wstring ResumedText(double startSeconds);

}  // namespace lumivo
