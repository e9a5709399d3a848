/*
 * Takes the first dropped name whose ending marks it as Flash video; the file itself is not looked
 * at.
 */
#include "DroppedFiles.h"

namespace lumivo {

namespace {

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// ending must be in lower case, since only the name is folded. A name that is nothing but the
// ending passes.
bool EndsWithNoCase(std::wstring_view name, std::wstring_view ending) {
  if (name.size() < ending.size()) return false;
  const std::wstring_view tail = name.substr(name.size() - ending.size());
  for (size_t i = 0; i < ending.size(); ++i) {
    if (LowerAscii(tail[i]) != ending[i]) return false;
  }
  return true;
}

}  // namespace

bool IsFlashVideoName(std::wstring_view name) {
  return EndsWithNoCase(name, L".flv") || EndsWithNoCase(name, L".f4v");
}

std::wstring ChooseDroppedFile(const std::vector<std::wstring>& names) {
  for (const std::wstring& name : names) {
    if (IsFlashVideoName(name)) return name;
  }
  return std::wstring();
}

}  // namespace lumivo
