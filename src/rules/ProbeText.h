// Text rules for reading the player's identify output. Portable: no Windows calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Collects the identify output as one byte stream. Each read keeps its bytes
// up to its first zero byte; reads are joined with nothing between them so a
// line cut by a read border stays whole.
class ProbeOutput {
 public:
  static constexpr size_t kMaxRead = 10240;

  void AddRead(const char* data, size_t count);
  // True once any read held a byte above 32 (a non-blank chunk).
  bool HasText() const { return has_text_; }
  const std::string& Bytes() const { return bytes_; }
  void Clear();

 private:
  std::string bytes_;
  bool has_text_ = false;
};

// Decoded output to lines: trim the whole text, then the line rule.
std::vector<std::wstring> ProbeLinesFromText(std::wstring_view decoded);

}  // namespace lumivo
