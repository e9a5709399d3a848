#include "PlayerFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "FileNameBytes.h"

namespace lumivo {
namespace {

constexpr char kPlayerName[] = "mplayer";

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsProgram(const std::string& path) { return IsRegularFile(path) && access(path.c_str(), X_OK) == 0; }

}  // namespace

bool IsExistingFile(const std::wstring& fileName) { return IsRegularFile(FileNameToBytes(fileName)); }

MediaFileKind KindOfMediaFile(const std::wstring& fileName, uint64_t* size) {
  // stat follows links and opens nothing, so a FIFO is not waited on.
  struct stat info;
  if (stat(FileNameToBytes(fileName).c_str(), &info) != 0) return MediaFileKind::kMissing;
  if (size) *size = static_cast<uint64_t>(info.st_size);
  return S_ISREG(info.st_mode) ? MediaFileKind::kRegular : MediaFileKind::kOther;
}

bool LocatePlayer(const std::wstring& appDir, std::wstring& player) {
  // One installed beside us wins over the system's.
  std::string candidate = FileNameToBytes(appDir) + kPlayerName;
  if (IsProgram(candidate)) {
    player = FileNameFromBytes(candidate);
    return true;
  }
  const char* path = getenv("PATH");
  if (!path) return false;
  const std::string entries(path);
  size_t start = 0;
  while (start <= entries.size()) {
    size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    const std::string folder = entries.substr(start, end - start);
    start = end + 1;
    // Empty and relative entries name the current folder, which is not ours
    // to choose the player from.
    if (folder.empty() || folder[0] != '/') continue;
    candidate = folder + (folder.back() == '/' ? "" : "/") + kPlayerName;
    if (IsProgram(candidate)) {
      player = FileNameFromBytes(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace lumivo
