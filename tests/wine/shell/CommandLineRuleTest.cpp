// Our portable split of the command line against the system's own,
// CommandLineToArgvW, on every kind of line a caller could write.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramArguments.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {

std::vector<std::wstring> SystemSplit(const std::wstring& line) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> split(words, words + (words ? count : 0));
  LocalFree(words);
  return split;
}

TEST(CommandLineRule, AgreesWithTheSystemsSplit) {
  // Explorer's "%1" of real names first.
  const std::vector<std::wstring> named = {
      L"\"C:\\Program Files\\Lumivo\\lumivo.exe\" \"D:\\My Videos\\clip \u6620\u753b \u00e9t\u00e9.flv\"",
      L"C:\\Lumivo\\lumivo.exe D:\\clip.flv /extra \"more words\"",
      L"\"C:\\Lumivo\\lumivo.exe\" \"\\\\server\\share\\clip.f4v\"",
      L"\"C:\\Lumivo\\lumivo.exe\"",
  };
  for (const std::wstring& line : named)
    EXPECT_EQ(SplitCommandLine(line), SystemSplit(line)) << lumivo::testing::Narrow(line);

  // Then every mix of the characters that matter, from a fixed seed.
  const wchar_t alphabet[] = {L'a', L' ', L'\t', L'"', L'\\', L'\u00e9'};
  uint32_t seed = 20240613;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  int differences = 0;
  for (int i = 0; i < 50000 && differences < 5; ++i) {
    // An empty line the system answers with our own path: never our case.
    std::wstring line = i % 2 ? L"lumivo.exe " : L"x";
    const uint32_t length = next(14);
    for (uint32_t j = 0; j < length; ++j) line += alphabet[next(6)];
    const std::vector<std::wstring> system = SystemSplit(line);
    if (SplitCommandLine(line) != system) {
      ++differences;
      ADD_FAILURE() << "differs from the system on [" << lumivo::testing::Narrow(line) << "]";
    }
  }
}

}  // namespace
}  // namespace lumivo
