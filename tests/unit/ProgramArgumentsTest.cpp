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

}  // namespace
}  // namespace lumivo
