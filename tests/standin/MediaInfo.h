// What the stand-in reports about a media file: the video size as real
// players see it, read straight from the container. Portable.
#pragma once
#include <cstdint>
#include <string>

#include "MediaSource.h"

namespace standin {

struct MediaInfo {
  int32_t width = 0;
  int32_t height = 0;
  std::string format;     // identify-style codec name, e.g. "FLV1", "H264"
  double seconds = -1.0;  // negative when the container does not say
};

// FLV: onMetaData width/height, else the first video tag's codec header.
bool ReadFlvInfo(MediaSource& source, MediaInfo& info);
// MP4/F4V: the tkhd size of the track whose handler is 'vide'.
bool ReadMp4Info(MediaSource& source, MediaInfo& info);
// Picks the container by its signature. False for anything without a size.
bool ReadMediaInfo(MediaSource& source, MediaInfo& info);

// A size a real video can have; the readers accept nothing else.
inline bool PlausibleSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= 65535 && height <= 65535;
}

}  // namespace standin
