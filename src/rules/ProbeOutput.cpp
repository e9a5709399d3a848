#include "ProbeText.h"

#include <cstring>

namespace lumivo {

void ProbeOutput::AddRead(const char* data, size_t count) {
  if (data == nullptr) return;
  const void* zero = std::memchr(data, 0, count);
  const size_t kept = zero ? static_cast<size_t>(static_cast<const char*>(zero) - data) : count;
  for (size_t i = 0; i < kept && !has_text_; ++i) {
    has_text_ = static_cast<unsigned char>(data[i]) > 32;
  }
  bytes_.append(data, kept);
}

void ProbeOutput::Clear() {
  bytes_.clear();
  has_text_ = false;
}

}  // namespace lumivo
