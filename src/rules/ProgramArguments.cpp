/*
 * Turns a command line into words and the words into a start request. SplitCommandLine walks the
 * line once with a single index, taking the program name by its own simple rule and then each
 * argument by the backslash and quote rules. ParseProgramArguments expects the words without the
 * program name.
 */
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
  // Pushed even when empty, as for a line that starts with a blank, so the first argument is at
  // index 1 whenever there is one.
  words.push_back(program);

  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::wstring word;
    int quotes = 0;  // 1 inside quotes; counts up to 3 within a run of quotes
    // Blanks end a word only while the count is 0. A word that is just "" still gets pushed, as an
    // empty argument.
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
          // For "a""b" the count goes 1 at the first quote, 2 and 3 at the middle pair, which adds
          // one literal quote and resets to 0, so the word is a"b.
          if (++quotes == 3) {
            word += L'"';
            quotes = 0;
          }
        }
        if (quotes == 2) quotes = 0;
      } else {
        word.append(backslashes, L'\\');
        // After backslashes the next character goes back to the loop test first; taken here, a
        // blank after a backslash would join the word instead of ending it.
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

StartRequest ParseProgramArguments(const std::vector<std::wstring>& arguments) {
  StartRequest request;
  bool named = false;
  bool options = true;
  for (const std::wstring& word : arguments) {
    if (options && word == L"--") {
      options = false;
      continue;
    }
    if (options && word.size() > 1 && word[0] == L'-') {
      if (word == L"--help" || word == L"-h") {
        request.action = StartAction::Help;
      } else if (word == L"--version") {
        request.action = StartAction::Version;
      } else {
        request.action = StartAction::BadUsage;
        request.option = word;
      }
      // An option also drops a file named before it: a.flv --help asks for help with no file.
      request.file.clear();
      return request;
    }
    if (!named) {
      request.file = word;
      // A flag rather than a test for an empty file, so an empty first argument still counts as
      // the name and a later one does not replace it.
      named = true;
    }
  }
  return request;
}

std::wstring UsageText(const std::wstring& program) {
  return L"Usage: " + program + L" [OPTION]... [--] [FILE]\n"
         L"Plays a Flash video file (.flv, .f4v) with MPlayer; opens FILE when given.\n"
         L"\n"
         L"  -h, --help     show this help and exit\n"
         L"      --version  show the version and exit\n"
         L"  --             end of options: a FILE may then start with a dash\n";
}

}  // namespace lumivo
