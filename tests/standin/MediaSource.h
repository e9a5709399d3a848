// Random access to the bytes of a media file. Portable: no Windows calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

class MediaSource {
 public:
  virtual ~MediaSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly count bytes at offset; false when any of them is missing.
  virtual bool ReadAt(uint64_t offset, void* out, size_t count) = 0;
};

class MemorySource final : public MediaSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, void* out, size_t count) override;

 private:
  std::string bytes_;
};

// True when [offset, offset + count) lies inside size, without overflow.
inline bool RangeInside(uint64_t offset, uint64_t count, uint64_t size) {
  return offset <= size && count <= size - offset;
}

inline uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t Be24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
inline uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | Be24(p + 1); }
inline uint64_t Be64(const uint8_t* p) { return (uint64_t(Be32(p)) << 32) | Be32(p + 4); }

}  // namespace standin
