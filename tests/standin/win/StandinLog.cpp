#include "StandinLog.h"

#include <windows.h>

#include <cwctype>
#include <functional>

namespace standin {

namespace {

// The identify run and the play run start together and log at once to the
// same file. Wine's append is a seek to the end and a write, so two writers
// can land on the same offset and one line is lost: a mutex named after the
// file lets one append at a time.
class LogTurn {
 public:
  explicit LogTurn(const std::wstring& path) {
    std::wstring lower(path);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    const std::wstring name = L"Local\\lumivo-standin-log-" + std::to_wstring(std::hash<std::wstring>()(lower));
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    // An owner that died while writing leaves it abandoned: ours then.
    held_ = mutex_ && WaitForSingleObject(mutex_, 5000) != WAIT_TIMEOUT;
  }
  ~LogTurn() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  LogTurn(const LogTurn&) = delete;
  LogTurn& operator=(const LogTurn&) = delete;

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

}  // namespace

void StandinLog::Line(const std::string& text) const {
  if (path_.empty()) return;
  const std::string line = text + "\n";
  const LogTurn turn(path_);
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
