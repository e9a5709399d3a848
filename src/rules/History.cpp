/*
 * Keeps where each file was left and which files were opened last, in one list sorted by key, and
 * turns it into line-based text and back. A change is stamped above the stamps held so far, and
 * the stamps settle what follows: which of two copies of an entry wins, what a clear wipes out and
 * which entries go when the list is over its limit. MergeHistories joins two copies by these
 * rules, and ParseHistory builds its result through the same steps.
 */
#include "History.h"

#include <algorithm>
#include <cmath>

#include "FileNameBytes.h"
#include "PlaybackStrip.h"

namespace lumivo {

namespace {

// The newline belongs to it, so a first line that goes on after the 1 does not match.
constexpr char kHeader[] = "lumivo-history 1\n";
constexpr char kClearedTag[] = "cleared ";

// Length of the valid UTF-8 sequence at text[at] (shortest form, no
// surrogates, at most U+10FFFF); 0 if none starts there.
size_t Utf8SequenceAt(const char* text, size_t size, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // Control characters count as valid here; the callers sort them out first.
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return 0;
  }
  if (size - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendDecimal(std::string& text, uint64_t value) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) text += digits[--count];
}

void AppendHexByte(std::string& text, unsigned char byte) {
  text += "\\x";
  text += "0123456789ABCDEF"[byte >> 4];
  text += "0123456789ABCDEF"[byte & 15];
}

// Printable valid UTF-8 stays as it is, so the file reads as text; every
// other byte is escaped, so any name survives exactly and no name can break
// a line.
void AppendEscapedKey(std::string& text, const std::string& key) {
  // Every branch moves on past what it wrote: a\b with a stray byte FF after it becomes a\\b\xFF.
  // The backslash is doubled so that no name can look like an escape.
  for (size_t at = 0; at < key.size();) {
    const unsigned char byte = static_cast<unsigned char>(key[at]);
    if (byte == '\\') {
      text += "\\\\";
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHexByte(text, byte);
      ++at;
    } else if (const size_t length = Utf8SequenceAt(key.data(), key.size(), at)) {
      text.append(key, at, length);
      at += length;
    } else {
      AppendHexByte(text, byte);
      ++at;
    }
  }
}

// Reads what the text holds at `at`, moving past it; false on anything else.
class LineReader {
 public:
  LineReader(const std::string& text, size_t at, size_t end) : text_(text), at_(at), end_(end) {}

  // A mismatch leaves the position partway through the word, so a caller must give the line up on
  // false.
  bool Literal(const char* word) {
    for (; *word; ++word, ++at_) {
      if (at_ >= end_ || text_[at_] != *word) return false;
    }
    return true;
  }

  // Decimal digits without a leading zero, within uint64_t.
  bool Number(uint64_t& value) {
    const size_t first = at_;
    value = 0;
    while (at_ < end_ && text_[at_] >= '0' && text_[at_] <= '9') {
      const uint64_t digit = static_cast<uint64_t>(text_[at_] - '0');
      // Tested before multiplying, so the value can't wrap.
      if (value > (UINT64_MAX - digit) / 10) return false;
      value = value * 10 + digit;
      ++at_;
    }
    if (at_ == first) return false;
    // One spelling for each number: 0 passes, 007 does not.
    return text_[first] != '0' || at_ - first == 1;
  }

  // The rest of the line, unescaped.
  bool Key(std::string& key) {
    key.clear();
    while (at_ < end_) {
      const unsigned char byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '\\') {
        if (end_ - at_ >= 2 && text_[at_ + 1] == '\\') {
          key += '\\';
          at_ += 2;
          continue;
        }
        int high = 0, low = 0;
        if (end_ - at_ < 4 || text_[at_ + 1] != 'x' || (high = HexDigit(text_[at_ + 2])) < 0 ||
            (low = HexDigit(text_[at_ + 3])) < 0) {
          return false;
        }
        key += static_cast<char>(high * 16 + low);
        at_ += 4;
      } else if (byte < 0x20 || byte == 0x7F) {
        return false;
      } else if (byte < 0x80) {
        // Plain text in one piece: most names are nothing else.
        size_t stop = at_ + 1;
        while (stop < end_ && text_[stop] >= 0x20 && text_[stop] < 0x7F && text_[stop] != '\\') ++stop;
        key.append(text_, at_, stop - at_);
        at_ = stop;
      } else {
        const size_t length = Utf8SequenceAt(text_.data(), end_, at_);
        // A raw byte outside valid UTF-8 is refused: the writer would have escaped it.
        if (length == 0) return false;
        key.append(text_, at_, length);
        at_ += length;
      }
    }
    return !key.empty();
  }

  bool AtEnd() const { return at_ == end_; }

 private:
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  const std::string& text_;
  size_t at_;
  size_t end_;
};

bool ByKey(const HistoryEntry& entry, const std::string& key) { return entry.key < key; }

}  // namespace

// Pairs become one code point; a lone surrogate goes out in three bytes, so that any UTF-16 text
// can come back through Utf16FromWtf8.
std::string Wtf8FromUtf16(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    uint32_t code = text[at];
    if (code >= 0xD800 && code <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00u);
      ++at;
    }
    AppendGeneralizedUtf8(bytes, code);
  }
  return bytes;
}

bool Utf16FromWtf8(const std::string& bytes, std::u16string& text) {
  text.clear();
  bool afterHigh = false;  // the last unit was a lone high surrogate
  for (size_t at = 0; at < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    size_t length = 0;
    uint32_t code = 0, least = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, least = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, least = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, least = 0x10000, code = lead & 0x07u;
    } else {
      text.clear();
      return false;
    }
    if (bytes.size() - at < length) {
      text.clear();
      return false;
    }
    for (size_t i = 1; i < length; ++i) {
      const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0u) != 0x80u) {
        text.clear();
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    // A pair written as two surrogates would give the same UTF-16 as its
    // four-byte form: only one spelling is valid.
    const bool low = code >= 0xDC00 && code <= 0xDFFF;
    // D83D and DE00 written apart as ED A0 BD ED B8 80 are refused; F0 9F 98 80 is the form that
    // passes.
    if (code < least || code > 0x10FFFF || (afterHigh && low)) {
      text.clear();
      return false;
    }
    afterHigh = code >= 0xD800 && code <= 0xDBFF;
    if (code > 0xFFFF) {
      code -= 0x10000;
      text += static_cast<char16_t>(0xD800 + (code >> 10));
      text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
    at += length;
  }
  return true;
}

std::string HistoryKeyOf(const std::wstring& path) {
  // Where wchar_t is 32 bits the key is the file name's own bytes; where it is 16 bits the key is
  // the UTF-16 text with lone surrogates kept, which FileNameToBytes would alter.
  if (sizeof(wchar_t) != 2) return FileNameToBytes(path);
  std::u16string units;
  units.reserve(path.size());
  for (wchar_t c : path) units += static_cast<char16_t>(c);
  return Wtf8FromUtf16(units);
}

std::wstring PathOfHistoryKey(const std::string& key) {
  if (sizeof(wchar_t) != 2) return FileNameFromBytes(key);
  std::u16string units;
  if (!Utf16FromWtf8(key, units)) return FileNameFromBytes(key);
  std::wstring path;
  path.reserve(units.size());
  for (char16_t c : units) path += static_cast<wchar_t>(c);
  return path;
}

// Goes above the stamps held even when the clock was set back: with 900 as the highest, a time of
// 500 gives 901, and a time of 1000 is used as it is.
uint64_t History::NextStamp(uint64_t nowMs) const {
  uint64_t highest = cleared_;
  for (const HistoryEntry& e : entries_) highest = std::max({highest, e.opened, e.changed});
  return highest < nowMs ? nowMs : highest + 1;
}

HistoryEntry* History::Find(const std::string& key) {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key, ByKey);
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

const HistoryEntry* History::Find(const std::string& key) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key, ByKey);
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

HistoryEntry& History::EntryFor(const std::string& key, uint64_t size) {
  // The list must stay sorted by key, as the searches here are binary ones; lower_bound also gives
  // the place to insert.
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), key, ByKey);
  if (it != entries_.end() && it->key == key) {
    // Another size means another file under the old name, so the position is void; the stamps
    // stay.
    if (it->size != size) {
      it->size = size;
      it->tenths = 0;
    }
    return *it;
  }
  HistoryEntry entry;
  entry.key = key;
  entry.size = size;
  return *entries_.insert(it, entry);
}

void History::Opened(const std::string& key, uint64_t size, uint64_t nowMs) {
  const uint64_t stamp = NextStamp(nowMs);
  HistoryEntry& entry = EntryFor(key, size);
  entry.opened = entry.changed = stamp;
  // Last, as it may erase entries while entry above still refers into the list.
  Trim();
}

void History::Left(const std::string& key, uint64_t size, double startSeconds, uint64_t nowMs) {
  const uint64_t stamp = NextStamp(nowMs);
  HistoryEntry& entry = EntryFor(key, size);
  const double tenths = std::floor(startSeconds * 10 + 0.5);
  // Written so that a value that is not a number gives 0 too, and limited before the cast. 83.27
  // seconds gives 833 tenths.
  entry.tenths = !(tenths > 0) ? 0 : tenths >= kMaxTenths ? kMaxTenths : static_cast<uint32_t>(tenths);
  // opened is left alone, so leaving a file does not move it in the recent list.
  entry.changed = stamp;
  Trim();
}

double History::StartAt(const std::string& key, uint64_t size) const {
  const HistoryEntry* entry = Find(key);
  return entry && entry->size == size ? entry->tenths / 10.0 : 0;
}

void History::DropFromRecent(const std::string& key, uint64_t nowMs) {
  const uint64_t stamp = NextStamp(nowMs);
  if (HistoryEntry* entry = Find(key)) {
    // The position is kept. The new stamp lets this removal win over older copies when histories
    // are merged.
    entry->opened = 0;
    entry->changed = stamp;
  }
}

void History::Clear(uint64_t nowMs) {
  // Before the entries go, as their stamps are read for it. Being above them, it also bars older
  // copies of them from coming back through Take.
  cleared_ = NextStamp(nowMs);
  entries_.clear();
}

std::vector<std::string> History::Recent() const {
  // Ten passes over at most a thousand entries: less code than a sort.
  // Newest first; two windows may have opened two files in the same
  // millisecond, so equal stamps go by key.
  std::vector<std::string> keys;
  const HistoryEntry* last = nullptr;
  auto before = [](const HistoryEntry& a, const HistoryEntry& b) {
    return a.opened != b.opened ? a.opened > b.opened : a.key < b.key;
  };
  while (keys.size() < kMaxRecent) {
    const HistoryEntry* next = nullptr;
    for (const HistoryEntry& e : entries_) {
      // Takes the best of those that come after the last one found. Keys are distinct, so before
      // never calls two entries equal, and none is repeated or passed over.
      if (e.opened != 0 && (!last || before(*last, e)) && (!next || before(e, *next))) next = &e;
    }
    if (!next) break;
    keys.push_back(next->key);
    last = next;
  }
  return keys;
}

void History::Take(const HistoryEntry& entry) {
  // Changed at or before the last clear means wiped, the same test as in SetClearedAt, so it does
  // not matter which of the two comes first.
  if (entry.changed <= cleared_ || entry.key.empty()) return;
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.key, ByKey);
  if (it == entries_.end() || it->key != entry.key) {
    entries_.insert(it, entry);
  } else if (entry.changed >= it->changed) {
    *it = entry;
  }
}

void History::SetClearedAt(uint64_t ms) {
  // The clear time moves only forward.
  if (ms <= cleared_) return;
  cleared_ = ms;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [ms](const HistoryEntry& e) { return e.changed <= ms; }),
                 entries_.end());
}

void History::Trim() {
  // Mostly one entry over, after an open: a scan each beats a sort.
  while (entries_.size() > kMaxEntries) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      // Equal stamps by key, so every copy drops the same ones.
      if (it->changed < oldest->changed || (it->changed == oldest->changed && it->key > oldest->key)) oldest = it;
    }
    entries_.erase(oldest);
  }
}

bool ParseHistory(const std::string& text, History& history) {
  // A refused text leaves history empty: each false return below comes before anything is stored
  // or after a reset.
  history = History();
  const size_t headerSize = sizeof(kHeader) - 1;
  if (text.compare(0, headerSize, kHeader) != 0) return false;
  // A text cut off in mid-line is refused, and the search for the line's end below is sure to find
  // one.
  if (!text.empty() && text.back() != '\n') return false;
  size_t at = headerSize;
  bool first = true;
  HistoryEntry entry;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    LineReader line(text, at, end);
    at = end + 1;
    if (first) {
      first = false;
      uint64_t cleared = 0;
      if (!line.Literal(kClearedTag) || !line.Number(cleared) || !line.AtEnd()) return false;
      history.SetClearedAt(cleared);
      continue;
    }
    uint64_t tenths = 0;
    // The key comes last because it may hold spaces. A change older than the opening can't come
    // from Opened, which sets both alike.
    if (!line.Number(entry.opened) || !line.Literal(" ") || !line.Number(entry.changed) || !line.Literal(" ") ||
        !line.Number(entry.size) || !line.Literal(" ") || !line.Number(tenths) || tenths > History::kMaxTenths ||
        !line.Literal(" ") || !line.Key(entry.key) || entry.changed < entry.opened) {
      history = History();
      return false;
    }
    entry.tenths = static_cast<uint32_t>(tenths);
    const size_t before = history.Entries().size();
    // Take drops a stale entry without adding it, which must not be mistaken for a repeated name.
    const bool stale = entry.changed <= history.ClearedAt();
    history.Take(entry);
    // A name twice: the file was not written by us.
    if (!stale && history.Entries().size() == before) {
      history = History();
      return false;
    }
  }
  if (first) return false;
  history.Trim();
  return true;
}

std::string SerializeHistory(const History& history) {
  std::string text = kHeader;
  text.reserve(64 + history.Entries().size() * 96);
  text += kClearedTag;
  AppendDecimal(text, history.ClearedAt());
  text += '\n';
  // A line reads like 5 7 100 833 a.flv: opened, changed, size, tenths, key. ParseHistory wants
  // exactly this order, with single spaces.
  for (const HistoryEntry& e : history.Entries()) {
    AppendDecimal(text, e.opened);
    text += ' ';
    AppendDecimal(text, e.changed);
    text += ' ';
    AppendDecimal(text, e.size);
    text += ' ';
    AppendDecimal(text, e.tenths);
    text += ' ';
    AppendEscapedKey(text, e.key);
    text += '\n';
  }
  return text;
}

History MergeHistories(const History& disk, const History& mine) {
  History merged = disk;
  // Clears first: the later of the two clears then holds for the entries of both copies. On equal
  // stamps Take lets mine replace the one from disk, and Trim waits until all are in, so that the
  // newest of both remain.
  merged.SetClearedAt(mine.ClearedAt());
  for (const HistoryEntry& e : mine.Entries()) merged.Take(e);
  merged.Trim();
  return merged;
}

// Begins again from 0 near either end, else steps back 2 seconds: of 100 seconds, 60 gives 58, 90
// gives 88 and 95 gives 0. A known duration under 20 leaves no place to resume from.
double ResumePosition(double leftAt, double duration, bool playedToEnd) {
  constexpr double kEdge = 10, kBack = 2;
  if (playedToEnd || !std::isfinite(leftAt) || leftAt < kEdge) return 0;
  if (std::isfinite(duration) && duration > 0 && leftAt > duration - kEdge) return 0;
  return leftAt - kBack;
}

std::wstring ResumedText(double startSeconds) { return L"Resumed at " + PlaybackTimeText(startSeconds, 0); }

}  // namespace lumivo
