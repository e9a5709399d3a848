#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Fixtures.h"
#include "MediaInfo.h"

namespace {

using standin::MediaInfo;
using standin::MemorySource;

bool Read(const std::string& bytes, MediaInfo& info) {
  MemorySource source(bytes);
  return standin::ReadMediaInfo(source, info);
}

// Replaces the first occurrence of from; the test fails if there is none.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
  const size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

std::string AmfNumber(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string out(1, '\0');
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>(bits >> shift);
  return out;
}

class RealMedia : public ::testing::TestWithParam<MediaFixture> {};

TEST_P(RealMedia, SizeAndFormatMatchDebianMplayer) {
  const std::string bytes = ReadFixture(GetParam().file);
  ASSERT_FALSE(bytes.empty());
  MediaInfo info;
  ASSERT_TRUE(Read(bytes, info));
  EXPECT_EQ(info.width, GetParam().width);
  EXPECT_EQ(info.height, GetParam().height);
  EXPECT_EQ(info.format, GetParam().format);
}

// A cut file either still holds the size or gives false; never a wrong size.
TEST_P(RealMedia, EveryTruncationIsSafe) {
  const std::string bytes = ReadFixture(GetParam().file);
  for (size_t length = 0; length < bytes.size(); ++length) {
    MediaInfo info;
    if (Read(bytes.substr(0, length), info)) {
      ASSERT_EQ(info.width, GetParam().width) << "cut at " << length;
      ASSERT_EQ(info.height, GetParam().height) << "cut at " << length;
    }
  }
}

// Damage anywhere must not crash the reader (run under a sanitizer to see
// reads out of bounds); what it reports must still be a possible size.
TEST_P(RealMedia, EveryDamagedByteIsSafe) {
  const std::string bytes = ReadFixture(GetParam().file);
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (char value : {'\0', '\x01', '\x7F', '\xFF'}) {
      std::string damaged = bytes;
      damaged[at] = value;
      MediaInfo info;
      if (Read(damaged, info)) {
        ASSERT_TRUE(standin::PlausibleSize(info.width, info.height)) << "byte " << at;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealMedia, ::testing::ValuesIn(kMediaFixtures));

// Edits of real files: metadata wins over the codec header, and the header
// stands in when the metadata lacks a usable size.
struct Edit {
  const char* name;
  const char* file;
  std::string from;
  std::string to;
  int32_t width;
  int32_t height;
};

std::ostream& operator<<(std::ostream& out, const Edit& e) { return out << e.name; }

class EditedMedia : public ::testing::TestWithParam<Edit> {};

TEST_P(EditedMedia, GivesTheExpectedSize) {
  const Edit& edit = GetParam();
  MediaInfo info;
  ASSERT_TRUE(Read(Patched(ReadFixture(edit.file), edit.from, edit.to), info));
  EXPECT_EQ(info.width, edit.width);
  EXPECT_EQ(info.height, edit.height);
}

const Edit kEdits[] = {
    {"MetadataSizeWinsOverHeader", "flv1_321x179.flv", "width" + AmfNumber(321), "width" + AmfNumber(400), 400, 179},
    {"NoWidthKeyUsesCustomHeader", "flv1_321x179.flv", "width", "wXdth", 321, 179},
    {"NoHeightKeyUsesFixedHeader", "flv1_320x240.flv", "height", "hXight", 320, 240},
    {"ZeroWidthUsesHeader", "flv1_180x320.flv", "width" + AmfNumber(180), "width" + AmfNumber(0), 180, 320},
    {"NotANumberUsesHeader", "flv1_180x320.flv", "height" + AmfNumber(320), "height" + AmfNumber(NAN), 180, 320},
    {"WidthAsStringUsesHeader", "flv1_320x240.flv", "width" + AmfNumber(320),
     std::string("width\x02\x00\x06", 8) + "320.00", 320, 240},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditedMedia, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// VP6 cannot be made with ffmpeg; these are key frame headers as FLV stores
// them: codec byte, crop byte (right, bottom), [alpha offset], VP6 header.
std::string FlvWithVideoTag(const std::string& body) {
  std::string flv("FLV\x01\x01\x00\x00\x00\x09\x00\x00\x00\x00", 13);
  flv += std::string("\x09", 1);
  flv += static_cast<char>(body.size() >> 16);
  flv += static_cast<char>(body.size() >> 8);
  flv += static_cast<char>(body.size());
  flv += std::string(7, '\0');
  flv += body;
  flv += std::string(4, '\0');
  return flv;
}

// tkhd width and height sit 76 bytes into a version 0 box body.
TEST(Mp4TrackHeader, ZeroSizeFallsBackToTheSampleEntry) {
  std::string bytes = ReadFixture("avc_640x360.f4v");
  const size_t tkhd = bytes.find("tkhd");
  ASSERT_NE(tkhd, std::string::npos);
  const size_t size = tkhd + 4 + 76;
  ASSERT_EQ(bytes.substr(size, 8), std::string("\x02\x80\x00\x00\x01\x68\x00\x00", 8));
  MediaInfo info;
  bytes.replace(size, 8, std::string("\x01\x40\x80\x00\x00\xB4\x00\x00", 8));
  ASSERT_TRUE(Read(bytes, info));
  EXPECT_EQ(info.width, 321) << "16.16 fixed point rounds to nearest";
  EXPECT_EQ(info.height, 180);
  bytes.replace(size, 8, std::string(8, '\0'));
  ASSERT_TRUE(Read(bytes, info));
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 360);
}

// Inputs with no size to find.
TEST(MediaWithoutSize, GivesFalse) {
  // The handler type sits 8 bytes into the hdlr body.
  std::string noVideoHandler = ReadFixture("avc_audiofirst_181x321.f4v");
  for (size_t at = noVideoHandler.find("hdlr"); at != std::string::npos; at = noVideoHandler.find("hdlr", at + 1)) {
    if (noVideoHandler.compare(at + 12, 4, "vide") == 0) noVideoHandler[at + 15] = 'x';
  }
  const std::string cases[] = {
      "",
      "FLV",
      std::string("FLV\x01\x01\x00\x00\x00\x09", 9),
      std::string("FLV\x01\x01\xFF\xFF\xFF\xFF", 9),
      "#lumivo-standin-script\nwrite ID_VIDEO_WIDTH=640\n",
      std::string(4096, '\xFF'),
      std::string("\x00\x00\x00\x00moov", 8),
      std::string("\x00\x00\x00\x01moov\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16),
      noVideoHandler,
      FlvWithVideoTag(std::string("\x17\x00\x00\x00\x00", 5)),  // AVC: not read
  };
  for (const std::string& bytes : cases) {
    MediaInfo info;
    info.width = 7;
    EXPECT_FALSE(Read(bytes, info)) << testing::PrintToString(bytes.substr(0, 16));
    EXPECT_EQ(info.width, 7) << "a failed read leaves the result alone";
  }
}

TEST(Vp6Header, SizeIsMacroblocksLessCrop) {
  struct Case {
    std::string body;
    int32_t width, height;
  } cases[] = {
      // simple profile: a 16-bit coefficient offset precedes rows and columns
      {std::string("\x14\x00\x00\x00\x00\x10\x0F\x14\x0F\x14", 10), 320, 240},
      {std::string("\x14\x48\x00\x00\x00\x10\x0F\x14\x0F\x14", 10), 316, 232},
      // advanced profile without separated coefficients: no offset
      {std::string("\x14\x00\x00\x06\x17\x28\x17\x28", 8), 640, 368},
      // with alpha: three bytes of alpha offset before the frame
      {std::string("\x15\x00\x00\x00\x20\x00\x06\x17\x28\x17\x28", 11), 640, 368},
  };
  for (const Case& c : cases) {
    MediaInfo info;
    ASSERT_TRUE(Read(FlvWithVideoTag(c.body), info)) << testing::PrintToString(c.body);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
  }
  MediaInfo info;
  EXPECT_FALSE(Read(FlvWithVideoTag(std::string("\x24\x00\x80\x00\x00\x10\x0F\x14", 8)), info))
      << "an inter frame has no size";
}

}  // namespace
