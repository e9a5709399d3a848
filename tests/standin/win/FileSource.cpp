/*
 * Reads a file at offsets the caller gives, through one Win32 handle kept together with the size
 * measured when it was opened. Open must succeed before ReadAt can, and the range is checked
 * against that stored size before Windows is asked. ReadFileStart does both in one go with a
 * temporary source.
 */
#include "FileSource.h"

#include <windows.h>

#include <algorithm>

namespace standin {

FileSource::~FileSource() {
  if (file_ != nullptr) CloseHandle(file_);
}

bool FileSource::Open(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return false;
  }
  // Reached only once the new file is open and measured, so a failed Open leaves the previous file
  // readable.
  if (file_ != nullptr) CloseHandle(file_);
  file_ = file;
  size_ = static_cast<uint64_t>(size.QuadPart);
  return true;
}

bool FileSource::ReadAt(uint64_t offset, void* out, size_t count) {
  if (file_ == nullptr || !RangeInside(offset, count, size_) || count > MAXDWORD) return false;
  if (count == 0) return true;
  OVERLAPPED at = {};
  // The offset travels in two 32-bit halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  return ReadFile(file_, out, static_cast<DWORD>(count), &got, &at) && got == count;
}

bool ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) {
  FileSource file;
  if (!file.Open(path)) return false;
  bytes.assign(static_cast<size_t>(std::min<uint64_t>(file.Size(), maxBytes)), '\0');
  return file.ReadAt(0, bytes.data(), bytes.size());
}

}  // namespace standin
