#include "FileNameBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lumivo {
namespace {

using namespace std::string_literals;

// Wide literals keep each escape in a piece of its own: "\xDCFF" "b", as a
// hex escape takes every hex digit after it.
TEST(FileNameBytes, DecodesValidUtf8AndEscapesEveryOtherByte) {
  const struct {
    std::string bytes;
    std::wstring name;
    std::string display;  // what DisplayUtf8 shows of the name
  } cases[] = {
      {"", L"", ""},
      {"/home/ann/clip.flv", L"/home/ann/clip.flv", "/home/ann/clip.flv"},
      {"Vid\xC3\xA9os \xC3\xA9t\xC3\xA9", L"Vid\u00e9os \u00e9t\u00e9", "Vid\xC3\xA9os \xC3\xA9t\xC3\xA9"},
      {"\xE6\x98\xA0\xE7\x94\xBB.f4v", L"\u6620\u753b.f4v", "\xE6\x98\xA0\xE7\x94\xBB.f4v"},
      {"\xF0\x9F\x8E\xAC", L"\U0001F3AC", "\xF0\x9F\x8E\xAC"},
      {"\xF4\x8F\xBF\xBF", L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"\xEF\xBF\xBD", L"\uFFFD", "\xEF\xBF\xBD"},
      {"line\nbreak", L"line\nbreak", "line\nbreak"},
      {"-dash.flv", L"-dash.flv", "-dash.flv"},
      {"\x7F", L"\x7F", "\x7F"},
      {"a\0b"s, L"a\0b"s, "a\0b"s},
      // Latin-1 names, and bytes that never start a sequence.
      {"a\xFF" "b", L"a\xDCFF" L"b", "a\xEF\xBF\xBD" "b"},
      {"caf\xE9", L"caf\xDCE9", "caf\xEF\xBF\xBD"},
      {"\x80", L"\xDC80", "\xEF\xBF\xBD"},
      {"\xF5\x80\x80\x80", L"\xDCF5\xDC80\xDC80\xDC80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Cut short: at the end, and before a byte that starts anew.
      {"\xE6\x98", L"\xDCE6\xDC98", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF0\x9F\x8E", L"\xDCF0\xDC9F\xDC8E", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE6\x98" "x", L"\xDCE6\xDC98" L"x", "\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"\xE6\x98\xE6\x98\xA0", L"\xDCE6\xDC98\u6620", "\xEF\xBF\xBD\xEF\xBF\xBD\xE6\x98\xA0"},
      // Overlong forms.
      {"\xC0\xAF", L"\xDCC0\xDCAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC1\xBF", L"\xDCC1\xDCBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE0\x80\xAF", L"\xDCE0\xDC80\xDCAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF0\x8F\xBF\xBF", L"\xDCF0\xDC8F\xDCBF\xDCBF",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Encoded surrogates, an encoded escape among them, and past U+10FFFF.
      {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xB2\x80", L"\xDCED\xDCB2\xDC80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // The last code points before the surrogates and before the limit.
      {"\xED\x9F\xBF", L"\uD7FF", "\xED\x9F\xBF"},
      {"\xEE\x80\x80", L"\uE000", "\xEE\x80\x80"},
  };
  for (const auto& c : cases) {
    const std::wstring name = FileNameFromBytes(c.bytes);
    EXPECT_EQ(name, c.name) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(FileNameToBytes(name), c.bytes) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(DisplayUtf8(name), c.display) << ::testing::PrintToString(c.bytes);
  }
}

// Shown text decodes without a single escape: it is valid UTF-8.
bool IsValidUtf8(const std::string& bytes) {
  for (wchar_t c : FileNameFromBytes(bytes)) {
    if (c >= 0xDC80 && c <= 0xDCFF) return false;
  }
  return true;
}

TEST(FileNameBytes, EveryByteStringComesBackExactly) {
  std::string bytes;
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      bytes.assign({static_cast<char>(first), static_cast<char>(second)});
      const std::wstring name = FileNameFromBytes(bytes);
      ASSERT_EQ(FileNameToBytes(name), bytes) << first << ' ' << second;
      ASSERT_TRUE(IsValidUtf8(DisplayUtf8(name))) << first << ' ' << second;
    }
  }
  // Longer mixes of leads, continuations and ASCII, from a fixed seed.
  const unsigned char pieces[] = {'a', '/', '\n', 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                  0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  uint32_t seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    bytes.clear();
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes += static_cast<char>(pieces[(seed >> 16) % sizeof(pieces)]);
    }
    const std::wstring name = FileNameFromBytes(bytes);
    ASSERT_EQ(FileNameToBytes(name), bytes) << ::testing::PrintToString(bytes);
    ASSERT_TRUE(IsValidUtf8(DisplayUtf8(name))) << ::testing::PrintToString(bytes);
  }
}

TEST(FileNameBytes, LoneSurrogatesBecomeReplacementCharacters) {
  const struct {
    std::wstring text;
    std::string bytes;    // FileNameToBytes
    std::string display;  // DisplayUtf8
  } cases[] = {
      {L"\xDC80", "\x80", "\xEF\xBF\xBD"},
      {L"\xDCFF", "\xFF", "\xEF\xBF\xBD"},
      // Escapes stand only for bytes from 0x80 up; lone halves of a pair.
      {L"\xDC7F", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {L"\xDC00", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {L"\xD800" L"x", "\xEF\xBF\xBDx", "\xEF\xBF\xBDx"},
      {L"\xDBFF", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {L"\xDFFF", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {L"x\xDD00", "x\xEF\xBF\xBD", "x\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameToBytes(c.text), c.bytes) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(DisplayUtf8(c.text), c.display) << ::testing::PrintToString(c.bytes);
  }
  if (sizeof(wchar_t) == 4) {
    // Only a 32-bit wchar_t holds values past Unicode.
    const std::wstring beyond = {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)};
    EXPECT_EQ(FileNameToBytes(beyond), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(DisplayUtf8(beyond), "\xEF\xBF\xBD\xEF\xBF\xBD");
  }
}

}  // namespace
}  // namespace lumivo
