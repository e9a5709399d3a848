#include "ProbeText.h"

namespace lumivo {

namespace {

// wchar_t is signed on some compilers; codes are compared as unsigned.
bool IsBlank(wchar_t c) { return static_cast<uint32_t>(c) <= 32; }

}  // namespace

std::wstring TrimText(std::wstring_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::wstring(text.substr(first, last - first));
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  const size_t end = text.find(L'\0');
  if (end != std::wstring_view::npos) text = text.substr(0, end);

  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != L'\r' && text[pos] != L'\n') ++pos;
    lines.emplace_back(text.substr(start, pos - start));
    // CR LF is one break; LF CR is two.
    if (pos < text.size() && text[pos] == L'\r') ++pos;
    if (pos < text.size() && text[pos] == L'\n') ++pos;
  }
  return lines;
}

std::vector<std::wstring> ProbeLinesFromText(std::wstring_view decoded) {
  return SplitLines(TrimText(decoded));
}

}  // namespace lumivo
