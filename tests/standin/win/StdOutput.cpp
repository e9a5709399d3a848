#include "StdOutput.h"

#include <windows.h>

namespace standin {

namespace {

constexpr size_t kFloodWrite = 64 << 10;

bool WriteAll(DWORD which, const std::string& bytes) {
  HANDLE output = GetStdHandle(which);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) return false;
  size_t done = 0;
  // A blocking pipe takes it all in one call; the loop only guards a short write.
  do {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        (written == 0 && !bytes.empty())) {
      return false;
    }
    done += written;
  } while (done < bytes.size());
  return true;
}

}  // namespace

bool WriteStdout(const std::string& bytes) { return WriteAll(STD_OUTPUT_HANDLE, bytes); }

bool WriteStderr(const std::string& bytes) { return WriteAll(STD_ERROR_HANDLE, bytes); }

bool WriteFlood(FloodText flood) {
  std::string piece;
  while (flood.Next(kFloodWrite, piece)) {
    if (!WriteStdout(piece)) return false;
  }
  return true;
}

}  // namespace standin
