// The real media fixtures and the sizes Debian's mplayer reported for them
// (their .identify.txt files, made by tests/fixtures/media/make_media.sh).
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

struct MediaFixture {
  const char* file;
  int32_t width;
  int32_t height;
  const char* format;
};

inline std::ostream& operator<<(std::ostream& out, const MediaFixture& f) { return out << f.file; }

inline const MediaFixture kMediaFixtures[] = {
    {"flv1_320x240.flv", 320, 240, "FLV1"},
    {"flv1_321x179.flv", 321, 179, "FLV1"},
    {"flv1_180x320.flv", 180, 320, "FLV1"},
    {"flv1_nometa_320x240.flv", 320, 240, "FLV1"},
    {"flv1_nometa_200x150.flv", 200, 150, "FLV1"},
    {"flv1_nometa_321x179.flv", 321, 179, "FLV1"},
    {"avc_640x360.f4v", 640, 360, "H264"},
    {"avc_audiofirst_181x321.f4v", 181, 321, "H264"},
    {"flv1_clock_80x60.flv", 80, 60, "FLV1"},
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(STANDIN_MEDIA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
