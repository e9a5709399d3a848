/*
 * Walks an AMF0 script tag body with a bounds-checked cursor and copies four top-level numbers
 * into FlvMetadata. ParseFlvMetadata first demands the string "onMetaData" and an object or ECMA
 * array, then goes pair by pair: numbers go to Keep, other values are skipped by their type. All
 * reads move one shared position, so calls must follow the byte order of the format. Skipping
 * recurses through nested containers, with a depth limit against stack overflow.
 */
#include <cstring>
#include <string_view>

#include "FlvParts.h"
#include "MediaSource.h"

namespace standin {

namespace {

// Nesting deeper than this is taken as damage, not as metadata.
constexpr int kMaxDepth = 32;

enum Amf0Type : uint8_t {
  kNumber = 0, kBoolean = 1, kString = 2, kObject = 3, kMovieClip = 4, kNull = 5,
  kUndefined = 6, kReference = 7, kEcmaArray = 8, kObjectEnd = 9, kStrictArray = 10,
  kDate = 11, kLongString = 12, kUnsupported = 13, kXmlDocument = 15, kTypedObject = 16,
};

class Amf0Reader {
 public:
  Amf0Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Keeps pos_ <= size_, so the subtraction can't wrap, as pos_ + count could for a huge count. On
  // failure nothing moves; on success out points into the caller's buffer.
  bool Take(size_t count, const uint8_t*& out) {
    if (count > size_ - pos_) return false;
    out = data_ + pos_;
    pos_ += count;
    return true;
  }
  bool Byte(uint8_t& value) {
    const uint8_t* p;
    if (!Take(1, p)) return false;
    value = *p;
    return true;
  }
  bool Number(double& value) {
    const uint8_t* p;
    if (!Take(8, p)) return false;
    // Be64 gives the bits in host order: 40 74 followed by six zero bytes becomes 320.0.
    const uint64_t bits = Be64(p);
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  bool ShortString(std::string_view& text) {
    const uint8_t* p;
    if (!Take(2, p)) return false;
    const size_t length = Be16(p);
    if (!Take(length, p)) return false;
    // A view, not a copy: it lasts only as long as the parsed buffer.
    text = std::string_view(reinterpret_cast<const char*>(p), length);
    return true;
  }
  bool Skip32BitLength() {
    const uint8_t* p;
    return Take(4, p) && Take(Be32(p), p);
  }
  bool AtObjectEnd() const {
    // An empty name (00 00) followed by type 9. An empty name before another type is an ordinary
    // pair.
    return size_ - pos_ >= 3 && data_[pos_] == 0 && data_[pos_ + 1] == 0 && data_[pos_ + 2] == kObjectEnd;
  }
  // Call only after AtObjectEnd returned true; there is no bounds check here, and passing size_
  // would make Left() wrap.
  void SkipObjectEnd() { pos_ += 3; }
  bool AtEnd() const { return pos_ == size_; }
  size_t Left() const { return size_ - pos_; }

  bool SkipValue(int depth) {
    uint8_t type;
    return Byte(type) && SkipValueOfType(type, depth);
  }

  // The type byte must already be consumed. Containers pass depth + 1 down, so the limit also
  // bounds the recursion.
  bool SkipValueOfType(uint8_t type, int depth) {
    if (depth > kMaxDepth) return false;
    const uint8_t* p;
    std::string_view text;
    switch (type) {
      case kNumber: return Take(8, p);
      case kBoolean: return Take(1, p);
      case kString: return ShortString(text);
      case kObject: return SkipPairs(depth + 1);
      case kMovieClip: case kNull: case kUndefined: case kUnsupported: return true;
      case kReference: return Take(2, p);
      case kEcmaArray: return Take(4, p) && SkipPairs(depth + 1);
      case kStrictArray: {
        if (!Take(4, p)) return false;
        uint32_t count = Be32(p);
        // Every value takes at least its type byte.
        if (count > Left()) return false;
        while (count-- > 0) {
          if (!SkipValue(depth + 1)) return false;
        }
        return true;
      }
      // An 8-byte double and a 2-byte time zone.
      case kDate: return Take(10, p);
      case kLongString: case kXmlDocument: return Skip32BitLength();
      case kTypedObject: return ShortString(text) && SkipPairs(depth + 1);
      default: return false;
    }
  }

  // Name/value pairs up to the end marker; a body cut short at a pair border
  // (some writers omit the marker) is accepted.
  bool SkipPairs(int depth) {
    while (!AtEnd()) {
      if (AtObjectEnd()) {
        SkipObjectEnd();
        return true;
      }
      std::string_view name;
      if (!ShortString(name) || !SkipValue(depth)) return false;
    }
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Names must match exactly. A repeated name overwrites the earlier value.
void Keep(std::string_view name, double value, FlvMetadata& meta) {
  if (name == "width") meta.width = value;
  else if (name == "height") meta.height = value;
  else if (name == "duration") meta.duration = value;
  else if (name == "videocodecid") meta.videoCodecId = value;
}

}  // namespace

bool ParseFlvMetadata(const uint8_t* data, size_t size, FlvMetadata& meta) {
  Amf0Reader reader(data, size);
  uint8_t type;
  std::string_view name;
  if (!reader.Byte(type) || type != kString || !reader.ShortString(name) || name != "onMetaData") return false;
  if (!reader.Byte(type)) return false;
  const uint8_t* count;
  if (type == kEcmaArray) {
    // The declared count is stepped over, not used: the pairs end at the marker or with the data.
    if (!reader.Take(4, count)) return false;
  } else if (type != kObject) {
    return false;
  }
  // Only top-level numbers count; nested objects may hold other widths.
  while (!reader.AtEnd() && !reader.AtObjectEnd()) {
    // Leaving the loop, not the function, keeps the values found before the damage.
    if (!reader.ShortString(name) || !reader.Byte(type)) break;
    if (type == kNumber) {
      double value;
      if (!reader.Number(value)) break;
      Keep(name, value, meta);
    } else if (!reader.SkipValueOfType(type, 1)) {
      break;
    }
  }
  return true;
}

}  // namespace standin
