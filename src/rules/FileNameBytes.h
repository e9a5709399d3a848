// Linux file names are bytes, any but '/' and NUL; we hold them as wide text.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

// Valid UTF-8 (shortest forms only, no surrogates, nothing above U+10FFFF)
// becomes its code points; every other byte b becomes U+DC00+b, so
// U+DC80..U+DCFF. Above U+FFFF a 16-bit wchar_t holds a surrogate pair.
std::wstring FileNameFromBytes(const std::string& bytes);

// The exact inverse for anything FileNameFromBytes gives: U+DC80..U+DCFF
// become their byte again, other code points UTF-8. Other lone surrogates,
// which no bytes give, become U+FFFD.
std::string FileNameToBytes(const std::wstring& name);

// One code point (up to U+10FFFF) in UTF-8's byte pattern, a lone surrogate
// included: the caller decides what is valid.
void AppendGeneralizedUtf8(std::string& bytes, uint32_t code);

// Valid UTF-8 for showing: raw bytes and lone surrogates become U+FFFD.
std::string DisplayUtf8(const std::wstring& text);

// Text from the player or the toolkit; bad bytes survive as in file names.
inline std::wstring FromUtf8(const std::string& text) { return FileNameFromBytes(text); }

}  // namespace lumivo
