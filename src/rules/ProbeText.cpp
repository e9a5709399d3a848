#include "ProbeText.h"

#include <algorithm>

namespace lumivo {

namespace {

// wchar_t is signed on some compilers; codes are compared as unsigned.
bool IsBlank(wchar_t c) { return static_cast<uint32_t>(c) <= 32; }

std::wstring_view Trimmed(std::wstring_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

std::wstring TrimText(std::wstring_view text) { return std::wstring(Trimmed(text)); }

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  const size_t end = text.find(L'\0');
  if (end != std::wstring_view::npos) text = text.substr(0, end);

  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != L'\r' && text[pos] != L'\n') ++pos;
    lines.emplace_back(text.substr(start, pos - start));
    // CR LF is one break; LF CR is two.
    if (pos < text.size() && text[pos] == L'\r') ++pos;
    if (pos < text.size() && text[pos] == L'\n') ++pos;
  }
  return lines;
}

std::vector<std::wstring> ProbeLinesFromText(std::wstring_view decoded) { return SplitLines(Trimmed(decoded)); }

namespace {

// Trim, zero cut and line rule over bytes held in several blocks, each byte
// decoded through table once, straight into its line.
class BlockLines {
 public:
  BlockLines(const std::vector<std::string_view>& blocks, const ByteDecoding& table)
      : blocks_(blocks), table_(table) {}

  TextLines Lines() {
    TextLines lines;
    size_t firstBlock = 0, first = 0, endBlock = 0, end = 0;
    if (!FindText(firstBlock, first, endBlock, end)) return lines;
    size_t breaks = 1, bytes = 0;
    for (size_t b = firstBlock; b <= endBlock; ++b) {
      breaks += static_cast<size_t>(std::count(blocks_[b].begin(), blocks_[b].end(), '\n'));
      bytes += blocks_[b].size();
    }
    // Never more characters than bytes, nor more lines than LFs, which end
    // the player's lines, and one more: nothing moves once it is written.
    lines.reserve(breaks, bytes);
    bool open = false;     // the last line may go on
    bool crEnded = false;  // the last block ended in the CR of a break
    for (size_t b = firstBlock; b <= endBlock; ++b) {
      const std::string_view block = blocks_[b];
      size_t pos = b == firstBlock ? first : 0;
      const size_t stop = b == endBlock ? end : block.size();
      // CR LF is one break, also across a block border.
      if (crEnded && pos < stop) {
        if (Decode(block[pos]) == L'\n') ++pos;
        crEnded = false;
      }
      while (pos < stop) {
        const size_t start = pos;
        wchar_t c = 0;
        while (pos < stop && (c = Decode(block[pos])) != L'\r' && c != L'\n' && c != L'\0') ++pos;
        if (pos > start) {
          if (!open) lines.AddLine();
          open = true;
          wchar_t* into = lines.Extend(pos - start);
          for (size_t i = start; i < pos; ++i) *into++ = Decode(block[i]);
        }
        if (pos == stop) break;
        // A zero character ends the text: a line cut by it still counts, an
        // empty one after a break does not.
        if (c == L'\0') return lines;
        if (!open) lines.AddLine();
        open = false;
        ++pos;
        if (c == L'\r') {
          // A CR whose LF is already taken ends no block in the middle of a break.
          if (pos < stop && Decode(block[pos]) == L'\n') {
            ++pos;
          } else {
            crEnded = pos == stop;
          }
        }
      }
    }
    return lines;
  }

 private:
  wchar_t Decode(char byte) const { return table_[static_cast<unsigned char>(byte)]; }

  // The first character above 32, and the end of the last one (trim rule).
  bool FindText(size_t& firstBlock, size_t& first, size_t& endBlock, size_t& end) const {
    if (!FindFirst(firstBlock, first)) return false;
    FindEnd(endBlock, end);
    return true;
  }

  bool FindFirst(size_t& block, size_t& at) const {
    for (block = 0; block < blocks_.size(); ++block) {
      for (at = 0; at < blocks_[block].size(); ++at) {
        if (!IsBlank(Decode(blocks_[block][at]))) return true;
      }
    }
    return false;
  }

  void FindEnd(size_t& block, size_t& end) const {
    for (block = blocks_.size(); block-- > 0;) {
      for (end = blocks_[block].size(); end > 0; --end) {
        if (!IsBlank(Decode(blocks_[block][end - 1]))) return;
      }
    }
  }

  const std::vector<std::string_view>& blocks_;
  const ByteDecoding& table_;
};

std::vector<std::string_view> BlocksOf(const ProbeOutput& output) {
  return std::vector<std::string_view>(output.Blocks().begin(), output.Blocks().end());
}

}  // namespace

std::vector<std::wstring> ProbeLinesFromBytes(std::string_view bytes, const ByteDecoding& table) {
  return BlockLines({bytes}, table).Lines().ToVector();
}

std::vector<std::wstring> ProbeLinesFromBytes(const ProbeOutput& output, const ByteDecoding& table) {
  return ProbeTextLines(output, table).ToVector();
}

TextLines ProbeTextLines(const ProbeOutput& output, const ByteDecoding& table) {
  return BlockLines(BlocksOf(output), table).Lines();
}

}  // namespace lumivo
