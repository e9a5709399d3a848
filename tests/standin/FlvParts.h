// Pieces of the FLV reader, apart so each can be fed raw tag bodies.
#pragma once
#include <cstddef>
#include <cstdint>

namespace standin {

// Top-level numbers of an onMetaData script tag; negative where absent.
struct FlvMetadata {
  double width = -1;
  double height = -1;
  double duration = -1;
  double videoCodecId = -1;
};

// Parses an AMF0 script tag body "onMetaData" + ECMA array or object. Keeps
// whatever came before a damaged spot; false when nothing could be read.
bool ParseFlvMetadata(const uint8_t* data, size_t size, FlvMetadata& meta);

// The size in a video tag body (codec byte first): Sorenson H.263, VP6, VP6
// with alpha. False for other codecs, inter frames and damaged headers.
bool ParseFlvVideoSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);

}  // namespace standin
