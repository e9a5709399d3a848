/*
 * Checks the text steps between probe output and video size: trimming, splitting into lines,
 * decoding bytes and scanning for the size keys. ProbeLinesFromText trims the whole text first and
 * splits it second. ProbeLinesFromBytes must give the same lines straight from bytes and a
 * 256-entry decoding table, so its tests use the text route as the reference. ScanVideoSize then
 * reads such lines and writes only the sizes whose keys it finds.
 */
#include "ProbeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

using Lines = std::vector<std::wstring>;

// Literals with embedded zeros need their length spelled out.
template <size_t N>
std::wstring W(const wchar_t (&text)[N]) {
  // N counts the literal's closing zero, which is left out; zeros inside the literal stay.
  return std::wstring(text, N - 1);
}

// Zero counts as a blank at either end, while 0x7F and 0xA0 lie above 32 and stay.
TEST(TrimText, RemovesCodesUpTo32FromBothEndsOnly) {
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"", L""},
      {W(L" \t\r\n\x01\x1F\0 "), L""},
      {W(L"\0\r\n ID_VIDEO_WIDTH=640 \t\r\n\0"), L"ID_VIDEO_WIDTH=640"},
      {L"a \t\r\nb", L"a \t\r\nb"},
      {L"!x!", L"!x!"},
      {L"\x7F\xA0\x7F", L"\x7F\xA0\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(TrimText(c.in), c.out);
  }
}

// CR, LF and CR LF each make one break, but LF CR makes two, so "a\n\rb" has an empty line in the
// middle. A break at the very end closes the last line without adding another. A zero ends the
// text, and whatever follows it is lost.
TEST(SplitLines, FollowsTheLineRule) {
  const struct {
    std::wstring in;
    Lines out;
  } cases[] = {
      {L"", {}},
      {L"a", {L"a"}},
      {L"a\nb", {L"a", L"b"}},
      {L"a\rb", {L"a", L"b"}},
      {L"a\r\nb", {L"a", L"b"}},
      {L"a\n\rb", {L"a", L"", L"b"}},
      {L"a\r\rb", {L"a", L"", L"b"}},
      {L"a\r\r\nb", {L"a", L"", L"b"}},
      {L"a\n\nb", {L"a", L"", L"b"}},
      {L"a\r\n", {L"a"}},
      {L"a\n\n", {L"a", L""}},
      {L"\n", {L""}},
      {L"\r\n\r\n", {L"", L""}},
      {L"\nb", {L"", L"b"}},
      {L" a \t", {L" a \t"}},
      {W(L"a\0b"), {L"a"}},
      {W(L"a\r\0\nb"), {L"a"}},
      {W(L"\0a"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(SplitLines(c.in), c.out);
  }
}

TEST(ProbeLinesFromText, TrimsTheWholeTextOnlyThenSplits) {
  // Blanks at the inner line ends survive: the space after 640 and the two before the height key
  // belong to their lines.
  EXPECT_EQ(ProbeLinesFromText(L" \r\n\tID_VIDEO_WIDTH=640 \r\n  ID_VIDEO_HEIGHT=360 \r\n\r\n"),
            (Lines{L"ID_VIDEO_WIDTH=640 ", L"  ID_VIDEO_HEIGHT=360"}));
  EXPECT_EQ(ProbeLinesFromText(L"a\r\n\r\nb"), (Lines{L"a", L"", L"b"}));
  EXPECT_TRUE(ProbeLinesFromText(L"").empty());
  EXPECT_TRUE(ProbeLinesFromText(L" \r\n\t ").empty());
}

ByteDecoding Latin1() {
  ByteDecoding table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<wchar_t>(i);
  return table;
}

std::wstring Decode(const std::string& bytes, const ByteDecoding& table) {
  std::wstring text;
  // A plain char may be negative for bytes from 0x80 up and would then index outside the table.
  for (char b : bytes) text += table[static_cast<unsigned char>(b)];
  return text;
}

TEST(ProbeLinesFromBytes, GivesTheLinesOfTheDecodedText) {
  // Zeros at the ends are trimmed like blanks, so "\0\0a\n\0" still gives the line "a"; a zero
  // between other characters cuts off the rest.
  const std::string cases[] = {
      "",
      " \r\n\t ",
      " \r\n\tID_VIDEO_WIDTH=640 \r\n  ID_VIDEO_HEIGHT=360 \r\n\r\n",
      "a\nb\rc\r\nd\n\re\r\r\nf",
      "a\n\n",
      std::string("a\r\0\nb", 6),
      std::string("a\0b\nc", 6),
      std::string("a\n\0b", 5),
      std::string("\0\0a\n\0", 6),
      "caf\xE9\r\n\xFF\xA0x",
  };
  const ByteDecoding latin1 = Latin1();
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(ProbeLinesFromBytes(bytes, latin1), ProbeLinesFromText(Decode(bytes, latin1)));
  }
}

TEST(ProbeLinesFromBytes, TheDecodedCharacterDecidesNotTheByte) {
  // A code page of our own: 'R' stands for CR, '_' for a space, 'Z' for a
  // zero, and the high bytes for letters beyond Latin-1.
  ByteDecoding table = Latin1();
  table['R'] = L'\r';
  table['_'] = L' ';
  table['Z'] = L'\0';
  table[0xC0] = L'\x0416';
  // The LF byte now decodes to a letter and breaks nothing, so "a\nb" becomes the single line
  // "axb".
  table['\n'] = L'x';
  EXPECT_EQ(ProbeLinesFromBytes("__a\nbRc_\xC0__", table), (Lines{L"axb", L"c \x0416"}));
  EXPECT_EQ(ProbeLinesFromBytes("aZbRc", table), Lines{L"a"});
  EXPECT_EQ(ProbeLinesFromBytes("aRZb", table), Lines{L"a"});
  EXPECT_TRUE(ProbeLinesFromBytes("_R_", table).empty());
}

TEST(ScanVideoSize, ReadsKeysAtLineStartAndLeavesMissingOnesAlone) {
  // No row expects -7 as a real result, so a size left alone can be told from one set to 0 by a
  // bad value.
  constexpr int32_t kUntouched = -7;
  // A key that is found always writes: the trailing space in "640 " makes the number invalid and
  // turns an earlier 640 into 0. The value follows the probe number rule, so $168 gives 360.
  const struct {
    const char* name;
    Lines lines;
    int32_t width;
    int32_t height;
  } cases[] = {
      {"both", {L"ID_VIDEO_FORMAT=H264", L"ID_VIDEO_WIDTH=640", L"ID_VIDEO_HEIGHT=360"}, 640, 360},
      {"later line wins", {L"ID_VIDEO_WIDTH=320", L"ID_VIDEO_HEIGHT=240", L"ID_VIDEO_WIDTH=640"}, 640, 240},
      {"width only", {L"ID_VIDEO_WIDTH=640"}, 640, kUntouched},
      {"empty value", {L"ID_VIDEO_WIDTH=", L"ID_VIDEO_HEIGHT=360"}, 0, 360},
      {"letters", {L"ID_VIDEO_WIDTH=abc"}, 0, kUntouched},
      {"later bad value resets", {L"ID_VIDEO_WIDTH=640", L"ID_VIDEO_WIDTH=640 "}, 0, kUntouched},
      {"number rule applies", {L"ID_VIDEO_WIDTH=  640", L"ID_VIDEO_HEIGHT=$168"}, 640, 360},
      {"lower case", {L"id_video_width=640", L"ID_Video_Height=360"}, kUntouched, kUntouched},
      {"not at line start", {L" ID_VIDEO_WIDTH=640", L"xID_VIDEO_HEIGHT=360"}, kUntouched, kUntouched},
      {"space before equals", {L"ID_VIDEO_WIDTH =640"}, kUntouched, kUntouched},
      {"no lines", {}, kUntouched, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t width = kUntouched;
    int32_t height = kUntouched;
    ScanVideoSize(c.lines, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

}  // namespace
}  // namespace lumivo
