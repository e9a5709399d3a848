#include "ProbeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

using Lines = std::vector<std::wstring>;

// Stand-in for the ANSI decoding done on Windows: bytes widened as Latin-1.
std::wstring Widen(const std::string& bytes) {
  std::wstring text;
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
  Read(std::string("\0ID_VIDEO_WIDTH=640", 19));
  Read("");
  EXPECT_FALSE(output_.HasText());
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(ProbeOutputTest, AnyByteAbove32IsText) {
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
  Read("40\r");
  Read("\nID_VIDEO_HEIGHT=360");
  EXPECT_EQ(output_.Bytes(), "ID_VIDEO_WIDTH=640\r\nID_VIDEO_HEIGHT=360");
  Scan();
  EXPECT_EQ(width_, 640);
  EXPECT_EQ(height_, 360);
}

TEST_F(ProbeOutputTest, OnlyTheWholeOutputIsTrimmed) {
  Read(" \t\r\n  ID_VIDEO_WIDTH=640\n");
  Read("  ID_VIDEO_HEIGHT=360\r\n \t");
  EXPECT_EQ(OutputLines(), (Lines{L"ID_VIDEO_WIDTH=640", L"  ID_VIDEO_HEIGHT=360"}));
  Scan();
  EXPECT_EQ(width_, 640);
  EXPECT_EQ(height_, 0);
}

TEST_F(ProbeOutputTest, ClearForgetsEverything) {
  Read("ID_VIDEO_WIDTH=640");
  output_.Clear();
  EXPECT_FALSE(output_.HasText());
  EXPECT_TRUE(output_.Bytes().empty());
  Read("ID_VIDEO_HEIGHT=360");
  EXPECT_EQ(OutputLines(), Lines{L"ID_VIDEO_HEIGHT=360"});
}

}  // namespace
}  // namespace lumivo
