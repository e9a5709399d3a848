/*
 * One pass finds the key's first match, a second copies the caption with its marks.
 */
#include "AccessKeys.h"

namespace lumivo {

namespace {

// Folds a to z only; any other letter must match exactly.
wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c; }

}  // namespace

std::wstring CaptionWithAccessKey(const std::wstring& caption, wchar_t key) {
  if (key == 0) return caption;
  size_t at = std::wstring::npos;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (Upper(caption[i]) == Upper(key)) {
      at = i;
      break;
    }
  }
  if (at == std::wstring::npos) return caption;
  std::wstring text;
  for (size_t i = 0; i < caption.size(); ++i) {
    // With key B, "A&B" becomes "A&&&B": the doubled '&', then the mark.
    if (i == at) text += L'&';
    if (caption[i] == L'&') text += L'&';
    text += caption[i];
  }
  return text;
}

}  // namespace lumivo
