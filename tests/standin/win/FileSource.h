// A media file read through Win32 at explicit offsets.
#pragma once
#include <string>

#include "MediaSource.h"

namespace standin {

class FileSource final : public MediaSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  bool Open(const std::wstring& path);
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* out, size_t count) override;

 private:
  void* file_ = nullptr;  // HANDLE; nullptr when closed
  uint64_t size_ = 0;
};

// The first bytes of a file, at most maxBytes of them.
bool ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes);

}  // namespace standin
