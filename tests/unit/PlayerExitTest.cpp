/*
 * Checks how the end of the player process is put into words. One table runs SignalName over bare
 * numbers; the other runs PlayerStoppedText over whole PlayerExit values, whose flag decides
 * whether the number reads as an exit code or as a signal. Signal 7 links the two: it has no name
 * in the first table, and its text in the second gives the number alone.
 */
#include "PlayerExit.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(PlayerExit, SignalNamesForTheNumbersEverySystemShares) {
  const struct {
    uint32_t number;
    const wchar_t* name;  // nullptr: the number alone
  } cases[] = {
      {0, nullptr},
      {1, L"hangup"},
      {2, L"interrupt"},
      {3, L"quit"},
      {4, L"illegal instruction"},
      {5, nullptr},
      {6, L"aborted"},
      {7, nullptr},  // SIGBUS on Linux, SIGEMT elsewhere
      {8, L"floating-point exception"},
      {9, L"killed"},
      {10, nullptr},
      {11, L"segmentation fault"},
      {12, nullptr},
      {13, L"broken pipe"},
      {14, nullptr},
      {15, L"terminated"},
      {16, nullptr},
      {31, nullptr},
      {64, nullptr},
      {0xFFFFFFFFu, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const wchar_t* name = SignalName(c.number);
    if (!c.name) {
      EXPECT_EQ(name, nullptr);
    } else {
      // Ends the test on null, because building a std::wstring from a null pointer is undefined.
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::wstring(name), c.name);
    }
  }
}

TEST(PlayerExit, TextSaysHowThePlayerEnded) {
  // Exit codes up to 0xFFFF appear in decimal and larger ones as eight hex digits, so 0x10000
  // gives 0x00010000. With the flag false, 137 stays an exit code and is not turned into signal 9.
  const struct {
    PlayerExit exit;
    const wchar_t* text;
  } cases[] = {
      {{3, false}, L"The player stopped unexpectedly (exit code 3)."},
      {{1, false}, L"The player stopped unexpectedly (exit code 1)."},
      {{137, false}, L"The player stopped unexpectedly (exit code 137)."},
      {{0xFFFF, false}, L"The player stopped unexpectedly (exit code 65535)."},
      {{0x10000, false}, L"The player stopped unexpectedly (exit code 0x00010000)."},
      {{0xC0000005, false}, L"The player stopped unexpectedly (exit code 0xC0000005)."},
      {{9, true}, L"The player stopped unexpectedly (signal 9, killed)."},
      {{11, true}, L"The player stopped unexpectedly (signal 11, segmentation fault)."},
      {{6, true}, L"The player stopped unexpectedly (signal 6, aborted)."},
      {{15, true}, L"The player stopped unexpectedly (signal 15, terminated)."},
      {{7, true}, L"The player stopped unexpectedly (signal 7)."},
      {{34, true}, L"The player stopped unexpectedly (signal 34)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerStoppedText(c.exit), c.text);
  }
}

}  // namespace
}  // namespace lumivo
