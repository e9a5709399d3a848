#include "ProgramArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

using Words = std::vector<std::wstring>;

TEST(SplitCommandLine, ProgramNameThenArgumentsAsTheSystemSplitsThem) {
  const struct {
    const wchar_t* line;
    Words words;
  } cases[] = {
      {L"", {}},
      {L"lumivo.exe", {L"lumivo.exe"}},
      {L"\"C:\\Program Files\\Lumivo\\lumivo.exe\" \"D:\\My Videos\\clip.flv\"",
       {L"C:\\Program Files\\Lumivo\\lumivo.exe", L"D:\\My Videos\\clip.flv"}},
      // Explorer's "%1" of a name with non-ASCII letters.
      {L"lumivo.exe \"C:\\Vid\u00e9os\\\u6620\u753b \u00e9t\u00e9.f4v\"",
       {L"lumivo.exe", L"C:\\Vid\u00e9os\\\u6620\u753b \u00e9t\u00e9.f4v"}},
      {L"lumivo.exe  \t clip.flv\t extra   more ", {L"lumivo.exe", L"clip.flv", L"extra", L"more"}},
      // The program name takes no escapes, and a quote ends it even mid-word.
      {L"\"C:\\dir\\\" arg", {L"C:\\dir\\", L"arg"}},
      {L"\"a b\"c d", {L"a b", L"c", L"d"}},
      {L"\"unterminated program", {L"unterminated program"}},
      // Backslashes count only before a quote.
      {L"p C:\\dir\\clip.flv", {L"p", L"C:\\dir\\clip.flv"}},
      {L"p \"C:\\dir\\\\\" next", {L"p", L"C:\\dir\\", L"next"}},
      {L"p a\\\\\\\"b", {L"p", L"a\\\"b"}},
      {L"p a\\\\\\\\\"b c\"", {L"p", L"a\\\\b c"}},
      {L"p \"a\\\"b\"", {L"p", L"a\"b"}},
      // Quotes toggle anywhere in a word; in a run, every third is literal.
      {L"p a\"b c\"d e", {L"p", L"ab cd", L"e"}},
      {L"p \"\" x", {L"p", L"", L"x"}},
      {L"p \"a\"\"b\" c", {L"p", L"a\"b c"}},
      {L"p \"\"\"a\" b", {L"p", L"\"a b"}},
      {L"p a\"\"\"b c", {L"p", L"a\"b", L"c"}},
      {L"p \"\"\"\"\"\" y", {L"p", L"\"\"", L"y"}},
      {L"p \"open ended", {L"p", L"open ended"}},
      {L"p trailing\\", {L"p", L"trailing\\"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.words) << std::wstring(c.line).size();
  }
}

TEST(FirstArgument, TheFileToOpenOrNothing) {
  EXPECT_EQ(FirstArgument(L"\"C:\\L\\lumivo.exe\" \"D:\\a b\\c.flv\" /extra \"x y\""), L"D:\\a b\\c.flv");
  EXPECT_EQ(FirstArgument(L"\"C:\\L\\lumivo.exe\""), L"");
  EXPECT_EQ(FirstArgument(L"\"C:\\L\\lumivo.exe\"   "), L"");
  EXPECT_EQ(FirstArgument(L"lumivo.exe \"\" clip.flv"), L"");
  EXPECT_EQ(FirstArgument(L""), L"");
}

TEST(ParseProgramArguments, OptionsNamesAndTheEndOfOptions) {
  const StartAction run = StartAction::Run, help = StartAction::Help, version = StartAction::Version,
                    bad = StartAction::BadUsage;
  const struct {
    Words arguments;
    StartAction action;
    const wchar_t* file;
    const wchar_t* option;
  } cases[] = {
      {{}, run, L"", L""},
      {{L"clip.flv"}, run, L"clip.flv", L""},
      // Further names are ignored, also after "--"; slashes are no options.
      {{L"a.flv", L"b.flv", L"/extra"}, run, L"a.flv", L""},
      {{L"--help"}, help, L"", L""},
      {{L"-h"}, help, L"", L""},
      {{L"--version"}, version, L"", L""},
      // An option after the name counts too; the first option decides.
      {{L"clip.flv", L"--version"}, version, L"", L""},
      {{L"--version", L"--help"}, version, L"", L""},
      {{L"--help", L"--bogus"}, help, L"", L""},
      {{L"--bogus", L"--help"}, bad, L"", L"--bogus"},
      {{L"-x", L"clip.flv"}, bad, L"", L"-x"},
      {{L"--help=all"}, bad, L"", L"--help=all"},
      {{L"--HELP"}, bad, L"", L"--HELP"},
      {{L"---"}, bad, L"", L"---"},
      // "--" ends the options: what follows is a name, whatever it looks like.
      {{L"--", L"--help"}, run, L"--help", L""},
      {{L"--", L"-h", L"--version"}, run, L"-h", L""},
      {{L"--", L"--"}, run, L"--", L""},
      {{L"--"}, run, L"", L""},
      {{L"clip.flv", L"--", L"--bogus"}, run, L"clip.flv", L""},
      // Only the first "--" ends them; a lone dash is a name.
      {{L"-"}, run, L"-", L""},
      {{L"-", L"--help"}, help, L"", L""},
      // Names in any script, with spaces, and empty.
      {{L"Vid\u00e9os \u6620\u753b.f4v"}, run, L"Vid\u00e9os \u6620\u753b.f4v", L""},
      {{L"", L"clip.flv"}, run, L"", L""},
  };
  for (const auto& c : cases) {
    std::wstring shown;
    for (const std::wstring& word : c.arguments) shown += L"[" + word + L"]";
    const StartRequest request = ParseProgramArguments(c.arguments);
    EXPECT_EQ(request.action, c.action) << shown.size() << " words: " << std::string(shown.begin(), shown.end());
    EXPECT_EQ(request.file, c.file) << std::string(shown.begin(), shown.end());
    EXPECT_EQ(request.option, c.option) << std::string(shown.begin(), shown.end());
  }
}

TEST(UsageText, NamesTheProgramAndEveryOption) {
  const std::wstring usage = UsageText(L"lumivo");
  EXPECT_EQ(usage.rfind(L"Usage: lumivo [OPTION]... [--] [FILE]\n", 0), 0u);
  for (const wchar_t* option : {L"--help", L"-h,", L"--version", L"  --  "}) {
    EXPECT_NE(usage.find(option), std::wstring::npos) << std::wstring(option).size();
  }
  EXPECT_EQ(usage.back(), L'\n');
}

}  // namespace
}  // namespace lumivo
