/*
 * Checks the range before copying, so a failed read leaves out untouched.
 */
#include "MediaSource.h"

#include <cstring>

namespace standin {

bool MemorySource::ReadAt(uint64_t offset, void* out, size_t count) {
  if (!RangeInside(offset, count, bytes_.size())) return false;
  if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
  return true;
}

}  // namespace standin
