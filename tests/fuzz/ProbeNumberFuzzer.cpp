// Number rule against an independent model built on std::regex and strtoll.
#include <cstdlib>
#include <regex>
#include <string>

#include "FuzzText.h"
#include "ProbeText.h"

using lumivo::fuzz::WideFromFuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = WideFromFuzz(data, size);

  // Starts as a nonzero pattern, so a failed parse that left the value untouched would show up in
  // the checks for 0 below.
  int32_t value = 0x5A5A5A5A;
  const bool valid = lumivo::ParseProbeNumber(text, value);
  FUZZ_CHECK(lumivo::ProbeNumberValue(text) == value);
  if (!valid) FUZZ_CHECK(value == 0);

  // Every character of a valid text is ASCII.
  std::string narrow;
  for (wchar_t c : text) {
    // The unsigned view also sends negative wchar_t values here. Past this point the cast to char
    // loses nothing.
    if (static_cast<uint32_t>(c) > 127) {
      FUZZ_CHECK(!valid);
      return 0;
    }
    narrow += static_cast<char>(c);
  }

  // Group 1 is the sign, 2 the decimal digits, 3 the hex digits. "0x1F" fails as decimal after its
  // 0 and matches as hex, while "010" stays decimal.
  static const std::regex kShape("^ *([+-]?)(?:([0-9]+)|(?:\\$|x|X|0x|0X)([0-9a-fA-F]+))$");
  std::smatch m;
  if (!std::regex_match(narrow, m, kShape)) {
    FUZZ_CHECK(!valid);
    return 0;
  }
  const bool negative = m[1] == "-";
  if (m[2].matched) {
    const std::string digits = m[2].str();
    const size_t first = digits.find_first_not_of('0');
    // Leading zeros do not count. Ten digits fit easily in long long, and eleven are out of int32
    // range anyway.
    const bool fits = first == std::string::npos || digits.size() - first <= 10;
    long long model = fits ? std::strtoll(digits.c_str(), nullptr, 10) : 0;
    if (negative) model = -model;
    const bool inRange = fits && model >= INT32_MIN && model <= INT32_MAX;
    FUZZ_CHECK(valid == inRange);
    if (inRange) FUZZ_CHECK(value == model);
  } else {
    const std::string digits = m[3].str();
    const size_t first = digits.find_first_not_of('0');
    const bool fits = first == std::string::npos || digits.size() - first <= 8;
    FUZZ_CHECK(valid == fits);
    if (fits) {
      uint32_t bits = static_cast<uint32_t>(std::strtoull(digits.c_str(), nullptr, 16));
      // Negates in two's complement, where unsigned wrapping is defined: "-$1" becomes 0xFFFFFFFF
      // and reads as -1, the same value as "$FFFFFFFF".
      if (negative) bits = ~bits + 1;
      FUZZ_CHECK(value == static_cast<int32_t>(bits));
    }
  }
  return 0;
}
