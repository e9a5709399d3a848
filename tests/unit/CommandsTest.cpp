/*
 * Pins the exact text of the mplayer.exe command lines, along with the helpers for decimal
 * numbers, hex colours and the directory part of a path. Whole lines are compared, so a changed
 * space, quote or option order fails a test. The shared media path has a space in it, which is why
 * the file must stand in quotes.
 */
#include "Commands.h"

#include <gtest/gtest.h>

#include <string>

#include "DecimalText.h"

namespace lumivo {
namespace {

const std::wstring kAppDir = L"C:\\Tools\\Video\\";
const std::wstring kMedia = L"D:\\Clips\\my clip.flv";

// The row for 0 catches a digit loop that stops before writing anything; 10 and 1000000000 catch
// lost zeros at the end.
TEST(DecimalText, WritesEveryDigitOfUnsignedValues) {
  const struct {
    uint32_t value;
    const wchar_t* text;
  } cases[] = {{0, L"0"}, {7, L"7"}, {10, L"10"}, {658220, L"658220"}, {1000000000, L"1000000000"},
               {4294967295u, L"4294967295"}};
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

TEST(CommandLines, ProbeLineIsExact) {
  EXPECT_EQ(BuildProbeCommandLine(kAppDir, kMedia),
            L"\"C:\\Tools\\Video\\mplayer.exe\" -ao null -vo null -frames 0 -identify "
            L"\"D:\\Clips\\my clip.flv\"");
}

TEST(CommandLines, PlayLineIsExact) {
  EXPECT_EQ(BuildPlayCommandLine(kAppDir, 658220, L"000000", kMedia),
            L"\"C:\\Tools\\Video\\mplayer.exe\" -wid 658220 -vo directx -colorkey 0x000000"
            L" -framedrop -autosync 100 -vf screenshot -slave -quiet -identify"
            L" -priority abovenormal -af scaletempo \"D:\\Clips\\my clip.flv\"");
}

// The handle has its top bit set, so a signed conversion would print -1. An empty directory leaves
// the bare program name in the quotes.
TEST(CommandLines, HandleIsUnsignedDecimal) {
  const std::wstring line = BuildPlayCommandLine(L"", 0xFFFFFFFFu, L"0A0B0C", L"a.f4v");
  EXPECT_EQ(line,
            L"\"mplayer.exe\" -wid 4294967295 -vo directx -colorkey 0x0A0B0C -framedrop -autosync 100"
            L" -vf screenshot -slave -quiet -identify -priority abovenormal -af scaletempo \"a.f4v\"");
}

// The top byte plays no part: 0xFF123456 gives 563412, the same as 0x00123456 would.
TEST(ColorToHexRGB, RedGreenBlueFromLowByteUp) {
  const struct {
    uint32_t color;
    const wchar_t* hex;
  } cases[] = {
      {0x00000000, L"000000"}, {0x000000FF, L"FF0000"}, {0x0000FF00, L"00FF00"},
      {0x00FF0000, L"0000FF"}, {0x000A0B0C, L"0C0B0A"}, {0xFF123456, L"563412"},
      {0x80000000 | 15, L"0F0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToHexRGB(c.color), c.hex) << std::hex << c.color;
  }
}

// The separator stays on, so a file name can be appended directly. A forward slash does not count
// as one: dir/sub/player.exe has an empty directory.
TEST(DirectoryOf, KeepsUpToLastBackslashOrColon) {
  const struct {
    const wchar_t* full;
    const wchar_t* dir;
  } cases[] = {
      {L"C:\\Tools\\Video\\player.exe", L"C:\\Tools\\Video\\"},
      {L"C:player.exe", L"C:"},
      {L"C:\\player.exe", L"C:\\"},
      {L"\\\\server\\share\\lumivo.exe", L"\\\\server\\share\\"},
      {L"player.exe", L""},
      {L"dir/sub/player.exe", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryOf(c.full), c.dir) << ::testing::PrintToString(std::wstring(c.full));
  }
}

// A negative volume or a start of 0 leaves its option out, while volume 0 is written, and 150 is
// capped at 100. The start is in tenths of a second: 315 becomes 31.5, and 310 keeps its zero as
// 31.0.
TEST(CommandLines, StartVolumeAndPlaceComeRightBeforeTheFile) {
  const struct {
    int volume;
    uint32_t startTenths;
    const wchar_t* words;  // what comes between the options and the file
  } cases[] = {{-1, 0, L""},
               {-7, 0, L""},
               {0, 0, L" -volume 0"},
               {80, 0, L" -volume 80"},
               {100, 0, L" -volume 100"},
               {150, 0, L" -volume 100"},
               {-1, 315, L" -ss 31.5"},
               {80, 310, L" -volume 80 -ss 31.0"},
               {-1, 1, L" -ss 0.1"},
               {-1, 4294967295u, L" -ss 429496729.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(BuildPlayCommandLine(kAppDir, 658220, L"000000", kMedia, c.volume, c.startTenths),
              L"\"C:\\Tools\\Video\\mplayer.exe\" -wid 658220 -vo directx -colorkey 0x000000"
              L" -framedrop -autosync 100 -vf screenshot -slave -quiet -identify"
              L" -priority abovenormal -af scaletempo" + std::wstring(c.words) + L" \"D:\\Clips\\my clip.flv\"");
  }
}

}  // namespace
}  // namespace lumivo
