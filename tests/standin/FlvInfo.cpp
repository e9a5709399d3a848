#include <algorithm>
#include <cmath>
#include <vector>

#include "FlvParts.h"
#include "MediaInfo.h"

namespace standin {

namespace {

constexpr uint8_t kAudioTag = 8, kVideoTag = 9, kScriptTag = 18;
// Real files carry the metadata and a key frame within their first tags;
// the limits keep a damaged or huge file from being walked to its end.
constexpr int kMaxTags = 4096;
constexpr uint32_t kMaxScriptBytes = 1 << 20;
constexpr uint32_t kVideoHeaderBytes = 64;

// Metadata numbers are doubles; NaN fails every comparison and is refused.
bool RoundedSize(double w, double h, int32_t& width, int32_t& height) {
  const auto usable = [](double v) { return v >= 0.5 && v < 65535.5; };
  if (!usable(w) || !usable(h)) return false;
  width = static_cast<int32_t>(std::lround(w));
  height = static_cast<int32_t>(std::lround(h));
  return true;
}

const char* CodecName(int codec) {
  switch (codec) {
    case 2: return "FLV1";
    case 3: return "FSV1";
    case 4: return "VP6F";
    case 5: return "VP6A";
    case 6: return "FSV2";
    case 7: return "H264";
    default: return "";
  }
}

}  // namespace

bool ReadFlvInfo(MediaSource& source, MediaInfo& info) {
  uint8_t header[9];
  if (!source.ReadAt(0, header, sizeof header) || header[0] != 'F' || header[1] != 'L' || header[2] != 'V') {
    return false;
  }
  const uint64_t size = source.Size();
  // Data starts after the header and the first previous-tag-size field.
  uint64_t pos = uint64_t(Be32(header + 5)) + 4;

  FlvMetadata meta;
  bool haveMeta = false;
  int32_t videoWidth = 0, videoHeight = 0;
  int videoCodec = -1;
  bool haveVideoSize = false;

  for (int n = 0; n < kMaxTags && !haveVideoSize && RangeInside(pos, 11, size); ++n) {
    uint8_t tag[11];
    if (!source.ReadAt(pos, tag, sizeof tag)) break;
    const uint8_t type = tag[0] & 0x1F;  // upper bits: encryption filter
    const uint32_t length = Be24(tag + 1);
    const uint64_t body = pos + 11;
    // A file cut inside a tag still gives whatever of the tag is there.
    const uint64_t present = RangeInside(body, length, size) ? length : size - body;

    if (type == kScriptTag && !haveMeta) {
      std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(present, kMaxScriptBytes)));
      haveMeta = source.ReadAt(body, bytes.data(), bytes.size()) &&
                 ParseFlvMetadata(bytes.data(), bytes.size(), meta);
    } else if (type == kVideoTag && present > 0) {
      uint8_t bytes[kVideoHeaderBytes];
      const size_t count = static_cast<size_t>(std::min<uint64_t>(present, sizeof bytes));
      if (source.ReadAt(body, bytes, count)) {
        if (videoCodec < 0 && (bytes[0] >> 4) != 5) videoCodec = bytes[0] & 0x0F;
        haveVideoSize = ParseFlvVideoSize(bytes, count, videoWidth, videoHeight);
      }
    } else if (type != kAudioTag && type != kVideoTag && type != kScriptTag) {
      break;  // not a tag: the walk has lost its way
    }
    pos = body + length + 4;
  }

  MediaInfo found;
  if (!(haveMeta && RoundedSize(meta.width, meta.height, found.width, found.height))) {
    if (!haveVideoSize) return false;
    found.width = videoWidth;
    found.height = videoHeight;
  }
  if (videoCodec < 0 && haveMeta && meta.videoCodecId >= 0 && meta.videoCodecId < 16) {
    videoCodec = static_cast<int>(meta.videoCodecId);
  }
  found.format = CodecName(videoCodec);
  if (haveMeta && std::isfinite(meta.duration) && meta.duration >= 0) found.seconds = meta.duration;
  info = found;
  return true;
}

}  // namespace standin
