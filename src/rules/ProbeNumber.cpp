/*
 * Reads a signed 32-bit number from text: leading spaces, an optional sign, then hex after 0x, $
 * or x, or else decimal. Digits gather in an unsigned value and the sign is applied last. Anything
 * left over after the digits, a trailing space included, makes the parse fail with the value at 0.
 */
#include "ProbeText.h"

namespace lumivo {

namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool ParseHex(std::wstring_view digits, uint32_t& pattern) {
  if (digits.empty()) return false;
  uint32_t result = 0;
  int significant = 0;
  for (wchar_t c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    // Leading zeros do not count towards the 8-digit limit.
    if (significant > 0 || d != 0) ++significant;
    if (significant > 8) return false;
    result = (result << 4) | static_cast<uint32_t>(d);
  }
  pattern = result;
  return true;
}

// Magnitude up to 2147483648, enough for the most negative value.
bool ParseDecimal(std::wstring_view digits, uint32_t& magnitude) {
  if (digits.empty()) return false;
  constexpr uint32_t kLimit = 2147483648u;
  uint32_t result = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return false;
    const uint32_t d = static_cast<uint32_t>(c - L'0');
    // Tested before multiplying, so result cannot wrap. After 214748364 a last digit 8 passes, as
    // (kLimit - 8) / 10 is 214748364; a 9 lowers that to 214748363 and is refused.
    if (result > (kLimit - d) / 10) return false;
    result = result * 10 + d;
  }
  magnitude = result;
  return true;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool ParseProbeNumber(std::wstring_view text, int32_t& value) {
  value = 0;
  size_t pos = 0;
  while (pos < text.size() && text[pos] == L' ') ++pos;
  text.remove_prefix(pos);

  bool negative = false;
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
    negative = text[0] == L'-';
    text.remove_prefix(1);
  }

  uint32_t bits = 0;
  // Hex is a bit pattern without a range check by sign: 0xFFFFFFFF gives -1, and -0xFFFFFFFF gives
  // 1.
  if (StartsWith(text, L"0x") || StartsWith(text, L"0X")) {
    if (!ParseHex(text.substr(2), bits)) return false;
  } else if (StartsWith(text, L"$") || StartsWith(text, L"x") || StartsWith(text, L"X")) {
    if (!ParseHex(text.substr(1), bits)) return false;
  } else {
    if (!ParseDecimal(text, bits)) return false;
    if (!negative && bits > 2147483647u) return false;
  }
  // Two's complement negation in unsigned arithmetic: no overflow at the edges.
  if (negative) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}

int32_t ProbeNumberValue(std::wstring_view text) {
  int32_t value = 0;
  // The result can be ignored: value is zeroed first and set again only on success.
  ParseProbeNumber(text, value);
  return value;
}

}  // namespace lumivo
