/*
 * Checks the text written at the start and end of playback and the two kinds of flood. The start
 * text is searched for whole lines, while a FloodText is emptied through Drain, which calls Next
 * until it gives false and joins the pieces. With false as its second argument a flood is numbered
 * short lines cut to an exact byte count. With true it is one long line whose CRLF comes on top of
 * the count.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayOutput.h"

namespace {

using standin::FloodText;

// Every piece at most max bytes; all pieces joined.
std::string Drain(FloodText flood, size_t max, size_t* pieces = nullptr) {
  std::string all, piece;
  size_t count = 0;
  while (flood.Next(max, piece)) {
    EXPECT_LE(piece.size(), max);
    EXPECT_FALSE(piece.empty());
    all += piece;
    ++count;
  }
  if (pieces != nullptr) *pieces = count;
  return all;
}

TEST(PlayOutput, StartLinesCarrySizeAndLengthWithCrLf) {
  standin::PlayStart start;
  start.fileName = "C:\\clips\\a b.flv";
  start.width = 640;
  start.height = 360;
  start.format = "H264";
  start.lengthMs = 90500;
  const std::string text = standin::PlayStartText(start);
  for (const char* line : {"\r\nID_VIDEO_WIDTH=640\r\n", "\r\nID_VIDEO_HEIGHT=360\r\n", "\r\nID_LENGTH=90.50\r\n",
                           "\r\nID_FILENAME=C:\\clips\\a b.flv\r\n", "\r\nID_VIDEO_FORMAT=H264\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    ASSERT_GT(i, 0u);
    EXPECT_EQ(text[i - 1], '\r') << "every line ends in CRLF, at " << i;
  }
  EXPECT_EQ(text.find("ID_EXIT"), std::string::npos);
  const std::string end = standin::EndOfFileText();
  // ID_EXIT=EOF and its CRLF are 11 + 2 = 13 bytes, so this compares the very end of the text.
  EXPECT_EQ(end.substr(end.size() - 13), "ID_EXIT=EOF\r\n");
}

TEST(PlayOutput, FloodOfShortLinesHasExactlyItsSize) {
  // A full line such as "flood 000000" with its CRLF is 14 bytes. So 14 fits one line exactly, 15
  // leaves one byte for a second, and 200000 leaves ten after 14285 full lines.
  for (uint64_t bytes : {uint64_t(0), uint64_t(1), uint64_t(2), uint64_t(14), uint64_t(15), uint64_t(20),
                         uint64_t(200000)}) {
    const std::string all = Drain(FloodText(bytes, false), 65536);
    ASSERT_EQ(all.size(), bytes);
    if (bytes == 0) continue;
    EXPECT_EQ(all.back(), '\n') << bytes;
    // Short lines only, numbered from 0; a cut last line is allowed.
    size_t start = 0, number = 0;
    while (start < all.size()) {
      const size_t end = all.find('\n', start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = all.substr(start, end + 1 - start);
      char expected[32];
      std::snprintf(expected, sizeof expected, "flood %06zu\r\n", number++);
      if (end + 1 < all.size()) {
        EXPECT_EQ(line, expected);
      }
      EXPECT_LE(line.size(), 14u);
      start = end + 1;
    }
  }
  size_t pieces = 0;
  Drain(FloodText(10 << 20, false), 65536, &pieces);
  // 160 pieces of at most 65536 bytes can hold 10485760 bytes only if each one is full.
  EXPECT_EQ(pieces, 160u) << "10 MiB in full 64 KiB writes";
}

TEST(PlayOutput, LongLineIsOneLineEndedOnlyAtItsEnd) {
  // With full pieces, 65535 characters and the CR fill the first one, so the LF has to come in a
  // second.
  for (uint64_t bytes : {uint64_t(0), uint64_t(1), uint64_t(65535), uint64_t(65536), uint64_t(3 << 20)}) {
    const std::string all = Drain(FloodText(bytes, true), 65536);
    ASSERT_EQ(all.size(), bytes + 2) << bytes;
    EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
    EXPECT_EQ(all.find_first_of("\r\n"), bytes) << "no line end before the last byte";
  }
}

}  // namespace
