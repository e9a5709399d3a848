/*
 * Judges a name by its text alone, without asking the system. A name with a device prefix is a
 * device at once unless a drive or a UNC share follows it; such a path, and every plain name, is
 * then judged by its last part against the reserved words.
 */
#include "DeviceNames.h"

namespace lumivo {

namespace {

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// word must be in upper case, as only text is folded; both must end together, so CON does not
// match CONSOLE.
bool SameLetters(const std::wstring& text, const wchar_t* word) {
  size_t i = 0;
  for (; word[i] != L'\0'; ++i) {
    if (i >= text.size() || Upper(text[i]) != word[i]) return false;
  }
  return i == text.size();
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsReservedPart(std::wstring part) {
  while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
  for (const wchar_t* word : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (SameLetters(part, word)) return true;
  }
  // COM1..COM9 and LPT1..LPT9.
  return part.size() == 4 && (SameLetters(part.substr(0, 3), L"COM") || SameLetters(part.substr(0, 3), L"LPT")) &&
         part[3] >= L'1' && part[3] <= L'9';
}

}  // namespace

bool IsDeviceName(const std::wstring& name) {
  if (name.size() >= 4 && IsSeparator(name[0]) && IsSeparator(name[1]) && (name[2] == L'.' || name[2] == L'?') &&
      IsSeparator(name[3])) {
    const std::wstring rest = name.substr(4);
    const bool drive = rest.size() >= 3 && ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z')) &&
                       rest[1] == L':' && IsSeparator(rest[2]);
    const bool unc = rest.size() >= 4 && SameLetters(rest.substr(0, 3), L"UNC") && IsSeparator(rest[3]);
    if (!drive && !unc) return true;
  }
  // The colon counts too: C:nul leaves nul, which is reserved.
  size_t start = name.find_last_of(L"\\/:");
  start = start == std::wstring::npos ? 0 : start + 1;
  return IsReservedPart(name.substr(start));
}

}  // namespace lumivo
