#include "FlvParts.h"
#include "MediaInfo.h"

namespace standin {

namespace {

enum FlvCodec : uint8_t { kSorenson = 2, kVp6 = 4, kVp6Alpha = 5 };
constexpr uint8_t kInfoFrame = 5;

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), bits_(size * 8) {}
  // False once the bits run out.
  bool Read(int count, uint32_t& value) {
    if (static_cast<size_t>(count) > bits_ - pos_) return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++pos_) {
      value = (value << 1) | ((data_[pos_ / 8] >> (7 - pos_ % 8)) & 1);
    }
    return true;
  }

 private:
  const uint8_t* data_;
  size_t bits_;
  size_t pos_ = 0;
};

// Sorenson H.263 picture header: 17-bit start code, 5-bit version, 8-bit
// picture number, 3-bit size form, then the size when it is custom.
bool SorensonSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  static constexpr int32_t kFixed[][2] = {{352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
  BitReader bits(data, size);
  uint32_t value, form, w, h;
  if (!bits.Read(17, value) || value != 1) return false;
  if (!bits.Read(5, value) || value > 1) return false;
  if (!bits.Read(8, value) || !bits.Read(3, form)) return false;
  if (form == 0 || form == 1) {
    const int length = form == 0 ? 8 : 16;
    if (!bits.Read(length, w) || !bits.Read(length, h)) return false;
  } else if (form <= 6) {
    w = kFixed[form - 2][0];
    h = kFixed[form - 2][1];
  } else {
    return false;
  }
  if (!PlausibleSize(w, h)) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// VP6 key frame: macroblock rows and columns, less the crop that FLV keeps
// in the byte before the frame (horizontal in the high nibble).
bool Vp6Size(uint8_t crop, const uint8_t* frame, size_t size, int32_t& width, int32_t& height) {
  if (size < 2 || (frame[0] & 0x80) != 0) return false;  // inter frame: no size
  const bool separatedCoefficients = (frame[0] & 1) != 0;
  const bool simpleProfile = (frame[1] & 0x06) == 0;
  size_t at = (separatedCoefficients || simpleProfile) ? 4 : 2;
  if (size < at + 2) return false;
  const int32_t w = frame[at + 1] * 16 - (crop >> 4);
  const int32_t h = frame[at] * 16 - (crop & 0x0F);
  if (!PlausibleSize(w, h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

bool ParseFlvVideoSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  if (size < 1 || (data[0] >> 4) == kInfoFrame) return false;
  switch (data[0] & 0x0F) {
    case kSorenson:
      return SorensonSize(data + 1, size - 1, width, height);
    case kVp6:
      return size >= 2 && Vp6Size(data[1], data + 2, size - 2, width, height);
    case kVp6Alpha:  // crop byte, then a 24-bit offset to the alpha frame
      return size >= 5 && Vp6Size(data[1], data + 5, size - 5, width, height);
    default:
      return false;
  }
}

}  // namespace standin
