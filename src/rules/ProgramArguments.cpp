#include "ProgramArguments.h"

namespace lumivo {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words;
  size_t i = 0;
  const size_t n = line.size();
  if (n == 0) return words;

  // The program name knows no escapes: a path may end in a backslash.
  std::wstring program;
  if (line[0] == L'"') {
    for (i = 1; i < n && line[i] != L'"'; ++i) program += line[i];
    if (i < n) ++i;
  } else {
    for (; i < n && !IsBlank(line[i]); ++i) program += line[i];
  }
  words.push_back(program);

  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::wstring word;
    int quotes = 0;  // 1 inside quotes; counts up to 3 within a run of quotes
    while (i < n && (quotes != 0 || !IsBlank(line[i]))) {
      size_t backslashes = 0;
      while (i < n && line[i] == L'\\') {
        ++backslashes;
        ++i;
      }
      if (i < n && line[i] == L'"') {
        word.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          word += L'"';
        } else {
          ++quotes;
        }
        // In a run of quotes every third one is a literal quote.
        for (++i; i < n && line[i] == L'"'; ++i) {
          if (++quotes == 3) {
            word += L'"';
            quotes = 0;
          }
        }
        if (quotes == 2) quotes = 0;
      } else {
        word.append(backslashes, L'\\');
        if (backslashes == 0 && i < n) word += line[i++];
      }
    }
    words.push_back(word);
  }
  return words;
}

std::wstring FirstArgument(std::wstring_view commandLine) {
  const std::vector<std::wstring> words = SplitCommandLine(commandLine);
  return words.size() > 1 ? words[1] : std::wstring();
}

}  // namespace lumivo
