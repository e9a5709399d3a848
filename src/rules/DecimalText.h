// Unsigned decimal text. Portable; and std::to_wstring would link the C
// library's whole formatted output into the program (about 30 KiB).
#pragma once
#include <cstdint>
#include <iterator>
#include <string>

namespace lumivo {

inline std::wstring DecimalText(uint32_t value) {
  wchar_t digits[10];
  size_t count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::wstring(std::make_reverse_iterator(digits + count), std::make_reverse_iterator(digits));
}

// Tenths of a second as the player reads seconds: "31.5", "0.0".
inline std::wstring TenthsText(uint32_t tenths) {
  return DecimalText(tenths / 10) + L"." + static_cast<wchar_t>(L'0' + tenths % 10);
}

// "0x" and eight upper-case hex digits.
inline std::wstring HexText(uint32_t value) {
  std::wstring text = L"0x00000000";
  for (size_t i = text.size(); value != 0; value >>= 4) text[--i] = L"0123456789ABCDEF"[value & 0xF];
  return text;
}

}  // namespace lumivo
