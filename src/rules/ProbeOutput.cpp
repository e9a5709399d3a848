/*
 * Gathers output read by read into blocks and joins them into one string only when asked. Each
 * read counts up to its first zero byte. Bytes are either copied in by AddRead, or written
 * straight into the space from ReadSpace and then settled by CommitRead. While such a read is
 * open, the last block is kMaxRead bytes longer than its real content.
 */
#include "ProbeText.h"

#include <algorithm>
#include <cstring>

namespace lumivo {

namespace {

// The bytes of a read up to its first zero byte.
size_t BeforeZero(const char* read, size_t count) {
  const void* zero = std::memchr(read, 0, count);
  return zero ? static_cast<size_t>(static_cast<const char*>(zero) - read) : count;
}

bool HasByteAbove32(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(bytes[i]) > 32) return true;
  }
  return false;
}

}  // namespace

std::string& ProbeOutput::BlockWithRoom(size_t count) {
  // Room is measured against capacity, so filling a block never reallocates it or moves earlier
  // bytes.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < count) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(block_bytes_, count));
  }
  return blocks_.back();
}

void ProbeOutput::AddRead(const char* data, size_t count) {
  if (data == nullptr) return;
  // Drops a read still open; its unused space would otherwise end up in the middle of the output.
  CommitRead(0);
  size_t taken = BeforeZero(data, count);
  has_text_ = has_text_ || HasByteAbove32(data, taken);
  size_ += taken;
  // A read that adds nothing leaves the joined copy valid.
  joined_current_ = joined_current_ && taken == 0;
  while (taken > 0) {
    std::string& block = BlockWithRoom(1);
    const size_t part = std::min(taken, block.capacity() - block.size());
    block.append(data, part);
    data += part;
    taken -= part;
  }
}

char* ProbeOutput::ReadSpace() {
  CommitRead(0);
  std::string& block = BlockWithRoom(kMaxRead);
  const size_t at = block.size();
  block.resize(at + kMaxRead);
  reading_ = true;
  return &block[at];
}

void ProbeOutput::CommitRead(size_t count) {
  if (!reading_) return;
  reading_ = false;
  std::string& block = blocks_.back();
  // The open read is the tail of the last block, since AddRead and ReadSpace close it before they
  // add anything.
  const size_t at = block.size() - kMaxRead;
  const char* read = block.data() + at;
  const size_t taken = BeforeZero(read, std::min(count, kMaxRead));
  has_text_ = has_text_ || HasByteAbove32(read, taken);
  block.resize(at + taken);
  size_ += taken;
  joined_current_ = joined_current_ && taken == 0;
}

const std::string& ProbeOutput::Bytes() const {
  if (!joined_current_) {
    joined_.clear();
    joined_.reserve(size_);
    for (size_t i = 0; i < blocks_.size(); ++i) {
      // A read in progress is not part of the output yet.
      const size_t used = blocks_[i].size() - (reading_ && i + 1 == blocks_.size() ? kMaxRead : 0);
      joined_.append(blocks_[i], 0, used);
    }
    joined_current_ = true;
  }
  return joined_;
}

void ProbeOutput::Clear() {
  blocks_.clear();
  size_ = 0;
  reading_ = false;
  has_text_ = false;
  joined_.clear();
  joined_current_ = true;
}

}  // namespace lumivo
