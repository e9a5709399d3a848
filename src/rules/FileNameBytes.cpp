/*
 * Carries file names between bytes and wide text without loss by giving every byte that is not
 * part of valid UTF-8 its own lone low surrogate. Reading decodes strictly, so a surrogate encoded
 * in the input can't be mistaken for such an escape. Writing goes through one loop for both
 * outputs, which differ only in whether an escape becomes its byte again or the replacement
 * character.
 */
#include "FileNameBytes.h"

#include <cstdint>

namespace lumivo {

// Does not check code. The ranges pick one to four bytes, with six bits in each after the first:
// 0x20AC gives E2 82 AC.
void AppendGeneralizedUtf8(std::string& bytes, uint32_t code) {
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEscapeBase = 0xDC00;
constexpr char32_t kFirstEscape = 0xDC80;
constexpr char32_t kLastEscape = 0xDCFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsEscape(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

// Length of the valid sequence at bytes[at] and its code point; 0 if none
// starts there.
size_t DecodeAt(const std::string& bytes, size_t at, char32_t& code) {
  const unsigned char lead = static_cast<unsigned char>(bytes[at]);
  size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    // C0 and C1 are left out above because they could only begin overlong forms.
    length = 2, least = 0x80, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return 0;
  }
  // at is below the size, so the subtraction can't wrap; a sequence cut off by the end counts as
  // invalid.
  if (bytes.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms and encoded surrogates would decode to text that
  // encodes back to other bytes.
  if (code < least || code > 0x10FFFF || IsSurrogate(code)) return 0;
  return length;
}

void AppendWide(std::wstring& text, char32_t code) {
  if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
    // U+1F600 leaves 0xF600, which splits into D83D and DE00.
    code -= 0x10000;
    text += static_cast<wchar_t>(0xD800 + (code >> 10));
    text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    text += static_cast<wchar_t>(code);
  }
}

// The code point at text[at] and how many units it takes: two for a
// surrogate pair when wchar_t is 16 bits.
size_t CodeAt(const std::wstring& text, size_t at, char32_t& code) {
  // Through uint32_t: wchar_t is signed on Linux.
  code = static_cast<uint32_t>(text[at]);
  if (sizeof(wchar_t) == 2 && code >= 0xD800 && code <= 0xDBFF && at + 1 < text.size()) {
    const char32_t low = static_cast<uint32_t>(text[at + 1]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      return 2;
    }
  }
  return 1;
}

void AppendUtf8(std::string& bytes, char32_t code) {
  // Catches lone surrogates and, where wchar_t is 32 bits, values that no code point has.
  if (code > 0x10FFFF || IsSurrogate(code)) code = kReplacement;
  AppendGeneralizedUtf8(bytes, static_cast<uint32_t>(code));
}

std::string ToUtf8(const std::wstring& text, bool keepRawBytes) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    at += CodeAt(text, at, code);
    // Must come before AppendUtf8, to which an escape is one more lone surrogate to replace.
    if (IsEscape(code) && keepRawBytes) {
      bytes += static_cast<char>(code - kEscapeBase);
    } else {
      AppendUtf8(bytes, code);
    }
  }
  return bytes;
}

}  // namespace

// Each byte is decoded or escaped, and at moves on in either case. E2 82 41 becomes U+DCE2, U+DC82
// and A: the 41 is no continuation byte, and 82 can't lead.
std::wstring FileNameFromBytes(const std::string& bytes) {
  std::wstring name;
  name.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    char32_t code = 0;
    const size_t length = DecodeAt(bytes, at, code);
    if (length == 0) {
      // Only the lead goes; what follows may start a valid sequence.
      AppendWide(name, kEscapeBase + static_cast<unsigned char>(bytes[at]));
      ++at;
    } else {
      AppendWide(name, code);
      at += length;
    }
  }
  return name;
}

std::string FileNameToBytes(const std::wstring& name) { return ToUtf8(name, true); }

std::string DisplayUtf8(const std::wstring& text) { return ToUtf8(text, false); }

}  // namespace lumivo
