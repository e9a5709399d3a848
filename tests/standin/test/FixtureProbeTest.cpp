// The committed output of Debian's mplayer for each fixture, read by the
// front-end's probe text rules, gives the sizes the stand-in must report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "ProbeText.h"

namespace {

struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

std::wstring Latin1(const std::string& bytes) {
  std::wstring text;
  // The cast through unsigned char keeps byte 0xE9 at 0x00E9; a signed char would be sign-extended
  // instead.
  for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

Size ProbeSize(const lumivo::ProbeOutput& output) {
  Size size;
  lumivo::ScanVideoSize(lumivo::ProbeLinesFromText(Latin1(output.Bytes())), size.width, size.height);
  return size;
}

// borders are offsets into text in ascending order; each ends one read, and the rest goes in a
// last read after the loop, so one border makes two reads.
Size ProbeInReads(const std::string& text, const std::vector<size_t>& borders) {
  lumivo::ProbeOutput output;
  size_t from = 0;
  for (size_t border : borders) {
    output.AddRead(text.data() + from, border - from);
    from = border;
  }
  output.AddRead(text.data() + from, text.size() - from);
  return ProbeSize(output);
}

class RealIdentifyOutput : public ::testing::TestWithParam<MediaFixture> {
 protected:
  std::string Output() { return ReadFixture(std::string(GetParam().file) + ".identify.txt"); }
};

TEST_P(RealIdentifyOutput, WholeOutputGivesTheSize) {
  const std::string text = Output();
  ASSERT_FALSE(text.empty());
  lumivo::ProbeOutput output;
  output.AddRead(text.data(), text.size());
  ASSERT_TRUE(output.HasText());
  const Size size = ProbeSize(output);
  EXPECT_EQ(size.width, GetParam().width);
  EXPECT_EQ(size.height, GetParam().height);
}

// However the reads fall, the output is one stream: a border anywhere in the
// width line loses nothing.
TEST_P(RealIdentifyOutput, ReadBorderAtEveryPositionOfTheWidthLine) {
  const std::string text = Output();
  const std::string key = "ID_VIDEO_WIDTH=";
  // The leading \n ties the key to the start of a line. If it is not found, npos + 1 wraps to 0,
  // which the next check catches.
  const size_t line = text.find("\n" + key) + 1;
  ASSERT_NE(line, 0u);
  const size_t lineEnd = text.find_first_of("\r\n", line);
  // Makes sure the cuts below fall in a line that really carries the expected width.
  ASSERT_EQ(std::to_string(GetParam().width), text.substr(line + key.size(), lineEnd - line - key.size()));

  // The first cut lies just before the line's first byte and the last just after its first
  // line-end byte, which parts a CRLF.
  for (size_t cut = line; cut <= lineEnd + 1; ++cut) {
    SCOPED_TRACE("border after byte " + std::to_string(cut - line) + " of the width line");
    const Size size = ProbeInReads(text, {cut});
    EXPECT_EQ(size.width, GetParam().width);
    EXPECT_EQ(size.height, GetParam().height);
  }
}

// Runs both tests once for each entry of kMediaFixtures.
INSTANTIATE_TEST_SUITE_P(Fixtures, RealIdentifyOutput, ::testing::ValuesIn(kMediaFixtures));

}  // namespace
