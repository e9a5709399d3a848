/*
 * Builds the menu texts from full paths: each path is cut to its name, the names are compared with
 * each other, and those that clash get their folder added. Names and folders both pass through
 * AppendShown, while the accelerator's own ampersand is added outside it so that it stays single.
 */
#include "RecentMenu.h"

#include <algorithm>
#include <cstdint>

namespace lumivo {

namespace {

constexpr size_t kMaxShown = 10;

bool IsSeparator(wchar_t c) { return c == L'/' || (sizeof(wchar_t) == 2 && c == L'\\'); }

size_t LastSeparator(const std::wstring& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::wstring::npos;
}

bool SameFolded(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x + (L'a' - L'A'));
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y + (L'a' - L'A'));
    if (x != y) return false;
  }
  return true;
}

void AppendShown(std::wstring& text, const std::wstring& part) {
  for (wchar_t c : part) {
    // Compared as unsigned, since a negative wchar_t would otherwise count as a control character.
    const uint32_t code = static_cast<uint32_t>(c);
    if (c == L'&') {
      text += L"&&";
    } else if (code < 0x20 || code == 0x7F) {
      text += static_cast<wchar_t>(0xFFFD);
    } else {
      text += c;
    }
  }
}

}  // namespace

std::wstring FileNamePart(const std::wstring& path) {
  const size_t last = LastSeparator(path);
  return last == std::wstring::npos ? path : path.substr(last + 1);
}

std::wstring FolderPart(const std::wstring& path) {
  const size_t last = LastSeparator(path);
  // A drive root keeps its separator too: with 16-bit wchar_t, C:\a.flv gives C:\, while /v/a.flv
  // gives /v.
  if (last == std::wstring::npos) return std::wstring();
  // The root keeps its separator: "/" rather than nothing.
  return path.substr(0, last == 0 || (last > 0 && path[last - 1] == L':') ? last + 1 : last);
}

std::vector<std::wstring> RecentMenuTexts(const std::vector<std::wstring>& paths) {
  const size_t count = std::min(paths.size(), kMaxShown);
  std::vector<std::wstring> names;
  // All names are gathered before any text is built, because a clash may be with a later entry.
  for (size_t i = 0; i < count; ++i) names.push_back(FileNamePart(paths[i]));
  std::vector<std::wstring> texts;
  for (size_t i = 0; i < count; ++i) {
    // Index 0 gives &1 and index 8 gives &9; index 9 gives 1&0, whose access key is 0.
    std::wstring text = i + 1 < 10 ? std::wstring(L"&") + static_cast<wchar_t>(L'1' + i) : L"1&0";
    text += L' ';
    AppendShown(text, names[i]);
    bool alike = false;
    // Only the shown entries are compared, so a namesake beyond the tenth adds no folder.
    for (size_t k = 0; k < count && !alike; ++k) alike = k != i && SameFolded(names[i], names[k]);
    if (alike) {
      text += L" (";
      AppendShown(text, FolderPart(paths[i]));
      text += L')';
    }
    texts.push_back(text);
  }
  return texts;
}

}  // namespace lumivo
