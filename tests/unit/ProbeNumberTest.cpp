/*
 * Pins the rule that turns the text of a probe value into a 32-bit number. Rows of text, validity
 * and value feed one parameterised test, which puts each text through both ParseProbeNumber and
 * ProbeNumberValue. Two separate tests cover an embedded zero and non-ASCII digits.
 */
#include "ProbeText.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

struct NumberCase {
  const wchar_t* text;
  bool valid;
  int32_t value;
};

class ProbeNumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ProbeNumberRule, GivesValueOrRejects) {
  const NumberCase& c = GetParam();
  int32_t value = 12345;  // must be overwritten on every path
  EXPECT_EQ(ParseProbeNumber(c.text, value), c.valid);
  EXPECT_EQ(value, c.value);
  // ProbeNumberValue has no way to report failure: rejected text gives 0, the same as a valid "0".
  EXPECT_EQ(ProbeNumberValue(c.text), c.value);
}

// Decimal input must fit the signed range, sign included: 2147483648 is rejected, yet -2147483648
// is valid. Leading zeros do not count towards the size.
INSTANTIATE_TEST_SUITE_P(Decimal, ProbeNumberRule, ::testing::Values(
    NumberCase{L"640", true, 640},
    NumberCase{L"0", true, 0},
    NumberCase{L"-0", true, 0},
    NumberCase{L"  640", true, 640},
    NumberCase{L" +640", true, 640},
    NumberCase{L"+640", true, 640},
    NumberCase{L"-640", true, -640},
    NumberCase{L"000000000002147483647", true, 2147483647},
    NumberCase{L"2147483647", true, 2147483647},
    NumberCase{L"-2147483648", true, -2147483647 - 1},
    NumberCase{L"2147483648", false, 0},
    NumberCase{L"+2147483648", false, 0},
    NumberCase{L"-2147483649", false, 0},
    NumberCase{L"99999999999999999999", false, 0}));

// Hex input may fill all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1. A minus sign
// then negates that pattern: -$FFFFFFFF gives 1, and -$80000000 wraps back to itself. A ninth
// significant digit is rejected.
INSTANTIATE_TEST_SUITE_P(Hex, ProbeNumberRule, ::testing::Values(
    NumberCase{L"$280", true, 640},
    NumberCase{L"0x280", true, 640},
    NumberCase{L"0X280", true, 640},
    NumberCase{L"x280", true, 640},
    NumberCase{L"X280", true, 640},
    NumberCase{L"$aBcD", true, 0xABCD},
    NumberCase{L"  -$280", true, -640},
    NumberCase{L"$FFFFFFFF", true, -1},
    NumberCase{L"-$1", true, -1},
    NumberCase{L"-$FFFFFFFF", true, 1},
    NumberCase{L"$7FFFFFFF", true, 2147483647},
    NumberCase{L"$80000000", true, -2147483647 - 1},
    NumberCase{L"-$80000000", true, -2147483647 - 1},
    NumberCase{L"$00000000FFFFFFFF", true, -1},
    NumberCase{L"$100000000", false, 0},
    NumberCase{L"0x123456789", false, 0}));

// Only leading spaces are skipped; a tab there, or a blank after the digits, makes the text
// invalid.
INSTANTIATE_TEST_SUITE_P(Invalid, ProbeNumberRule, ::testing::Values(
    NumberCase{L"", false, 0},
    NumberCase{L"   ", false, 0},
    NumberCase{L"-", false, 0},
    NumberCase{L"+", false, 0},
    NumberCase{L"$", false, 0},
    NumberCase{L"x", false, 0},
    NumberCase{L"0x", false, 0},
    NumberCase{L"-0x", false, 0},
    NumberCase{L"640 ", false, 0},
    NumberCase{L"640\t", false, 0},
    NumberCase{L"\t640", false, 0},
    NumberCase{L"6 40", false, 0},
    NumberCase{L"- 640", false, 0},
    NumberCase{L"+-640", false, 0},
    NumberCase{L"--640", false, 0},
    NumberCase{L"640px", false, 0},
    NumberCase{L"abc", false, 0},
    NumberCase{L"$G1", false, 0},
    NumberCase{L"0x-1", false, 0},
    NumberCase{L"00x10", false, 0},
    NumberCase{L"$ 10", false, 0},
    NumberCase{L"1e3", false, 0},
    NumberCase{L"6.4", false, 0}));

TEST(ProbeNumberRule, ZeroCharacterIsNotAnEnd) {
  // The length 5 keeps the zero and the final 1. Splitting the literal stops the compiler from
  // reading \01 as one octal escape.
  const std::wstring text(L"640\0" L"1", 5);
  EXPECT_EQ(ProbeNumberValue(text), 0);
}

TEST(ProbeNumberRule, FullWidthDigitsAreNotDigits) {
  EXPECT_EQ(ProbeNumberValue(L"\xFF16\xFF14\xFF10"), 0);
}

}  // namespace
}  // namespace lumivo
