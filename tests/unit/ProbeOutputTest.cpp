/*
 * Follows probe output from raw reads to lines and, in some tests, on to the video size. Reads
 * enter a ProbeOutput either through AddRead or in place, where ReadSpace hands out room, the
 * caller fills it and CommitRead states how many bytes count. The fixture joins the stored bytes,
 * widens them and scans the resulting lines. The later tests compare two routes to the same
 * result: in-place against added reads, and lines taken straight from small blocks against lines
 * split from one joined text.
 */
#include "ProbeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumivo {
namespace {

using Lines = std::vector<std::wstring>;

// Stand-in for the ANSI decoding done on Windows: bytes widened as Latin-1.
std::wstring Widen(const std::string& bytes) {
  std::wstring text;
  // Without the step through unsigned char, a byte such as 0xA0 would be sign-extended where char
  // is signed.
  for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

class ProbeOutputTest : public ::testing::Test {
 protected:
  void Read(const std::string& bytes) { output_.AddRead(bytes.data(), bytes.size()); }
  Lines OutputLines() const { return ProbeLinesFromText(Widen(output_.Bytes())); }
  void Scan() { ScanVideoSize(OutputLines(), width_, height_); }

  ProbeOutput output_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

TEST_F(ProbeOutputTest, ReadsOfBlanksOnlyGiveNoText) {
  Read(" \r\n\t");
  // The zero byte comes first, so nothing of this read is kept, although the key after it would
  // count as text.
  Read(std::string("\0ID_VIDEO_WIDTH=640", 19));
  Read("");
  EXPECT_FALSE(output_.HasText());
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(ProbeOutputTest, AnyByteAbove32IsText) {
  // 0xA0 is 160 only as an unsigned value; where char is signed it is negative and would seem to
  // be below 32.
  Read("\xA0");
  EXPECT_TRUE(output_.HasText());
  EXPECT_EQ(OutputLines(), Lines{L"\xA0"});
}

TEST_F(ProbeOutputTest, ZeroByteDropsTheRestOfThatReadOnly) {
  Read(std::string("ID_VIDEO_WIDTH=640\n\0ID_VIDEO_HEIGHT=360\n", 40));
  Read("ID_VIDEO_FPS=25.000");
  EXPECT_EQ(OutputLines(), (Lines{L"ID_VIDEO_WIDTH=640", L"ID_VIDEO_FPS=25.000"}));
}

TEST_F(ProbeOutputTest, FullProbeOutputGivesTheSize) {
  Read("MPlayer stand-in\r\nID_VIDEO_ID=0\r\nID_VIDEO_WIDTH=640\r\nID_VIDEO_HEIGHT=360\r\n");
  Scan();
  EXPECT_EQ(width_, 640);
  EXPECT_EQ(height_, 360);
}

TEST_F(ProbeOutputTest, ReadsJoinWithNothingBetween) {
  Read("ID_VIDEO_");
  Read("");
  Read(std::string("WIDTH=6\0dropped", 15));
  // The CR LF pair is cut between two reads and must still count as one line break after joining.
  Read("40\r");
  Read("\nID_VIDEO_HEIGHT=360");
  EXPECT_EQ(output_.Bytes(), "ID_VIDEO_WIDTH=640\r\nID_VIDEO_HEIGHT=360");
  Scan();
  EXPECT_EQ(width_, 640);
  EXPECT_EQ(height_, 360);
}

// The second line keeps its two leading spaces, so its key is not at the line start and the height
// stays 0.
TEST_F(ProbeOutputTest, OnlyTheWholeOutputIsTrimmed) {
  Read(" \t\r\n  ID_VIDEO_WIDTH=640\n");
  Read("  ID_VIDEO_HEIGHT=360\r\n \t");
  EXPECT_EQ(OutputLines(), (Lines{L"ID_VIDEO_WIDTH=640", L"  ID_VIDEO_HEIGHT=360"}));
  Scan();
  EXPECT_EQ(width_, 640);
  EXPECT_EQ(height_, 0);
}

// Reads made in place (as the pipe drain makes them) keep exactly what
// AddRead of the same reads keeps, however small the blocks that hold them.
TEST(ProbeOutputInPlace, KeepsWhatTheSameReadsKeep) {
  const std::vector<std::vector<std::string>> cases = {
      {"ID_VIDEO_WIDTH=640\r\n", "ID_VIDEO_HEIGHT=360\r\n"},
      {"ID_VIDEO_", "", "WIDTH=640"},
      {std::string("ID_VIDEO_WIDTH=640\n\0ID_VIDEO_HEIGHT=360", 38), "ID_VIDEO_HEIGHT=480"},
      {std::string("\0abc", 4), " \t\r\n"},
      {std::string(ProbeOutput::kMaxRead, 'x'), std::string(ProbeOutput::kMaxRead - 1, 'y') + "\n"},
  };
  for (size_t blockBytes : {size_t{1}, size_t{7}, ProbeOutput::kBlockBytes}) {
    for (const std::vector<std::string>& reads : cases) {
      ProbeOutput added(blockBytes), inPlace(blockBytes);
      for (const std::string& read : reads) {
        added.AddRead(read.data(), read.size());
        // The order matters: ask for room, write into it, then commit the count. Each round needs
        // a fresh ReadSpace call.
        char* room = inPlace.ReadSpace();
        read.copy(room, read.size());
        inPlace.CommitRead(read.size());
        // Compared after every read, so a difference shows at the read that causes it and not just
        // in the final output.
        EXPECT_EQ(inPlace.Bytes(), added.Bytes()) << blockBytes;
        EXPECT_EQ(inPlace.Size(), added.Bytes().size()) << blockBytes;
        EXPECT_EQ(inPlace.HasText(), added.HasText()) << blockBytes;
      }
    }
  }
}

TEST(ProbeOutputInPlace, TakesAFullReadAndNothingBeyondTheRoom) {
  ProbeOutput output;
  char* room = output.ReadSpace();
  std::fill(room, room + ProbeOutput::kMaxRead, 'a');
  output.CommitRead(ProbeOutput::kMaxRead);
  EXPECT_EQ(output.Bytes(), std::string(ProbeOutput::kMaxRead, 'a'));
  // An empty read leaves the output as it was; a count past the room is cut to it.
  output.ReadSpace();
  output.CommitRead(0);
  EXPECT_EQ(output.Bytes().size(), ProbeOutput::kMaxRead);
  room = output.ReadSpace();
  std::fill(room, room + ProbeOutput::kMaxRead, 'b');
  // The extra 100 bytes were never written, so the size must grow by kMaxRead only and the last
  // byte must still be 'b'.
  output.CommitRead(ProbeOutput::kMaxRead + 100);
  EXPECT_EQ(output.Bytes().size(), 2 * ProbeOutput::kMaxRead);
  EXPECT_EQ(output.Bytes().back(), 'b');
}

// A long output is written into its blocks once: none of them ever moves.
TEST(ProbeOutputInPlace, BlocksStayWhereTheyAreAsTheOutputGrows) {
  ProbeOutput output;
  char* first = output.ReadSpace();
  std::fill_n(first, ProbeOutput::kMaxRead, 'z');
  output.CommitRead(ProbeOutput::kMaxRead);
  for (int i = 0; i < 300; ++i) {
    std::fill_n(output.ReadSpace(), ProbeOutput::kMaxRead, 'z');
    output.CommitRead(ProbeOutput::kMaxRead);
  }
  // With too few blocks the address check below would prove little, since the output would hardly
  // have grown.
  ASSERT_GT(output.Blocks().size(), 2u);
  EXPECT_EQ(output.Blocks().front().data(), first);
  // One read before the loop and 300 inside it make 301.
  EXPECT_EQ(output.Size(), 301 * ProbeOutput::kMaxRead);
  for (const std::string& block : output.Blocks()) EXPECT_LE(block.size(), ProbeOutput::kBlockBytes);
}

TEST(ProbeOutputLines, BlockBordersChangeNoLine) {
  ByteDecoding latin1{};
  for (size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<wchar_t>(i);
  const std::string texts[] = {
      " \r\n ID_VIDEO_WIDTH=640\r\nID_VIDEO_HEIGHT=360\r\n\r\n",
      "a\r\nb\n\rc\r\rd",
      "line one\nline two\n\n\nlast  ",
      std::string("a\r\n\0\nb c", 8),
      "\xE9t\xE9\r\n \t\r\n",
      // A whole CR LF at a block's end (a block holds at least 15 bytes),
      // then an LF: an empty line between.
      "ID_VIDEO=6400\r\n\nID_B=2\r\n\r\n\nc",
  };
  for (const std::string& text : texts) {
    for (size_t blockBytes : {size_t{1}, size_t{2}, size_t{3}, size_t{5}}) {
      // Blocks that end anywhere, mid-break included.
      for (size_t readBytes : {size_t{1}, size_t{2}, size_t{4}}) {
        ProbeOutput output(blockBytes), oneBlock;
        for (size_t at = 0; at < text.size(); at += readBytes) {
          // Both outputs get the same cuts, because a zero byte drops the rest of its own read.
          // Added in one go, the fourth text would end at its zero; cut into reads of four bytes,
          // its second half is kept.
          output.AddRead(text.data() + at, std::min(readBytes, text.size() - at));
          oneBlock.AddRead(text.data() + at, std::min(readBytes, text.size() - at));
        }
        // The reference must have no block borders of its own, or both sides could share the same
        // mistake.
        ASSERT_EQ(oneBlock.Blocks().size(), 1u);
        EXPECT_EQ(ProbeLinesFromBytes(output, latin1), ProbeLinesFromText(Widen(oneBlock.Bytes())))
            << ::testing::PrintToString(text) << " blocks of " << blockBytes << ", reads of " << readBytes;
      }
    }
  }
}

TEST_F(ProbeOutputTest, ClearForgetsEverything) {
  Read("ID_VIDEO_WIDTH=640");
  // The same object is used again afterwards, so the next read must start from an empty output,
  // not follow the old width line.
  output_.Clear();
  EXPECT_FALSE(output_.HasText());
  EXPECT_TRUE(output_.Bytes().empty());
  Read("ID_VIDEO_HEIGHT=360");
  EXPECT_EQ(OutputLines(), Lines{L"ID_VIDEO_HEIGHT=360"});
}

}  // namespace
}  // namespace lumivo
