#include "StandinLog.h"

#include <windows.h>

namespace standin {

void StandinLog::Line(const std::string& text) const {
  if (path_.empty()) return;
  const std::string line = text + "\n";
  // A reader may hold the file for a moment without sharing it; retry briefly.
  for (int attempt = 0; attempt < 50; ++attempt) {
    HANDLE file = CreateFileW(path_.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return;
    Sleep(10);
  }
}

}  // namespace standin
