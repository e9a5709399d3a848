// Helpers shared by the fuzz targets: turning raw bytes into wide text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumivo::fuzz {

// The probe's bytes as Windows would decode them in a Latin-1 code page.
inline std::wstring WidenLatin1(const char* data, size_t size) {
  std::wstring text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) text += static_cast<wchar_t>(static_cast<unsigned char>(data[i]));
  return text;
}

// The first byte picks Latin-1 or 16-bit code units, so code units above 255
// (and the signed view of wchar_t) get exercised too.
inline std::wstring WideFromFuzz(const uint8_t* data, size_t size) {
  if (size == 0) return std::wstring();
  const bool units16 = data[0] & 1;
  ++data;
  --size;
  if (!units16) return WidenLatin1(reinterpret_cast<const char*>(data), size);
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  return text;
}

inline bool IsBlank(wchar_t c) { return static_cast<uint32_t>(c) <= 32; }
inline bool IsBreakOrEnd(wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\0'; }

}  // namespace lumivo::fuzz

// Checks that stay on in release builds; the message names the broken rule.
#define FUZZ_CHECK(cond)                                                             \
  do {                                                                               \
    if (!(cond)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)
