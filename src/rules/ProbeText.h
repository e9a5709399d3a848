// Text rules for reading the player's identify output. Portable: no Windows calls.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

namespace lumivo {

// Removes every character of code 32 or less from both ends.
std::wstring TrimText(std::wstring_view text);

// Splits at CR, LF or CR LF (one break); a zero character ends the text;
// a break at the very end adds no empty line.
std::vector<std::wstring> SplitLines(std::wstring_view text);

// The value after an identify key: optional leading spaces, optional sign,
// decimal (signed 32-bit range) or hex after "$", "x", "X", "0x", "0X"
// (at most 8 significant digits, taken as a 32-bit pattern). Digits must run
// to the end. Invalid text gives false and value 0.
bool ParseProbeNumber(std::wstring_view text, int32_t& value);
int32_t ProbeNumberValue(std::wstring_view text);

// Scans lines in order; a later key overwrites an earlier one. A size that
// no line names is left as it was.
void ScanVideoSize(const std::vector<std::wstring>& lines, int32_t& width, int32_t& height);
void ScanVideoSize(const TextLines& lines, int32_t& width, int32_t& height);

// Collects the identify output as one byte stream. Each read keeps its bytes
// up to its first zero byte; reads are joined with nothing between them so a
// line cut by a read border stays whole.
class ProbeOutput {
 public:
  static constexpr size_t kMaxRead = 10240;
  // The bytes are kept in blocks that are filled in place and never move, so
  // that a long output is written once: one growing string would copy all
  // of it again at every doubling.
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  explicit ProbeOutput(size_t blockBytes = kBlockBytes) : block_bytes_(blockBytes) {}

  void AddRead(const char* data, size_t count);
  // A read straight into the output, with no buffer between: ReadSpace gives
  // room for kMaxRead bytes at its end, and CommitRead(count) keeps the
  // count bytes that arrived there as one read (count 0: nothing arrived).
  char* ReadSpace();
  void CommitRead(size_t count);
  // True once any read held a byte above 32 (a non-blank chunk).
  bool HasText() const { return has_text_; }
  size_t Size() const { return size_; }
  // The bytes, in order, as the blocks hold them (between reads); a line may
  // run on from one block into the next.
  const std::vector<std::string>& Blocks() const { return blocks_; }
  // All the bytes as one string, joined on first use after a change.
  const std::string& Bytes() const;
  void Clear();

 private:
  // The last block, with room for count more bytes.
  std::string& BlockWithRoom(size_t count);

  size_t block_bytes_;
  std::vector<std::string> blocks_;
  size_t size_ = 0;
  bool reading_ = false;  // the last block holds room for a read in progress
  bool has_text_ = false;
  mutable std::string joined_;
  mutable bool joined_current_ = true;
};

// Decoded output to lines: trim the whole text, then the line rule.
std::vector<std::wstring> ProbeLinesFromText(std::wstring_view decoded);

// The character each byte stands for in a single-byte code page.
using ByteDecoding = std::array<wchar_t, 256>;

// ProbeLinesFromText of the bytes decoded through table, in one pass: each
// byte is decoded once, straight into its line, without a decoded copy of
// the whole text.
std::vector<std::wstring> ProbeLinesFromBytes(std::string_view bytes, const ByteDecoding& table);
// The same for the output's bytes, block after block, without joining them.
std::vector<std::wstring> ProbeLinesFromBytes(const ProbeOutput& output, const ByteDecoding& table);
// Those lines as the window keeps them: in one block of characters.
TextLines ProbeTextLines(const ProbeOutput& output, const ByteDecoding& table);

}  // namespace lumivo
