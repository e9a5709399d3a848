#include "StateStore.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "FileNameBytes.h"

namespace tk {

namespace {

constexpr off_t kMaxStateBytes = off_t{64} << 20;

// The folder as bytes, with its trailing '/'; empty when there is none.
std::string FolderBytes() {
  const char* state = getenv("XDG_STATE_HOME");
  // Relative values are to be ignored, as the base directory rules say.
  if (state && state[0] == '/') return std::string(state) + "/lumivo/";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') return std::string();
  return std::string(home) + "/.local/state/lumivo/";
}

std::string PathBytes(const wchar_t* name) {
  const std::string folder = FolderBytes();
  return folder.empty() ? folder : folder + lumivo::FileNameToBytes(name);
}

// Every missing folder on the way, private to the user as the rules ask.
bool MakeFolder(const std::string& folder) {
  for (size_t at = 1; at < folder.size(); ++at) {
    if (folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + at, bytes.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += static_cast<size_t>(wrote);
  }
  return true;
}

void SleepMs(long ms) {
  timespec pause = {0, ms * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

uint64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace

std::wstring StateFolder() { return lumivo::FileNameFromBytes(FolderBytes()); }

StateRead ReadStateFile(const wchar_t* name, std::string& bytes) {
  bytes.clear();
  const std::string path = PathBytes(name);
  if (path.empty()) return StateRead::kFailed;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? StateRead::kMissing : StateRead::kFailed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return StateRead::kFailed;
  }
  if (info.st_size > kMaxStateBytes) {
    close(fd);
    return StateRead::kRead;
  }
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t have = 0;
  for (;;) {
    // Up to the size, then one small read that should find the end: a
    // string grown for that read would copy the whole file.
    char more[512];
    const bool full = have == bytes.size();
    const ssize_t got = full ? read(fd, more, sizeof more) : read(fd, &bytes[have], bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      bytes.clear();
      return StateRead::kFailed;
    }
    if (got == 0) break;
    if (full) bytes.append(more, static_cast<size_t>(got));  // it grew since
    have += static_cast<size_t>(got);
    if (have > static_cast<size_t>(kMaxStateBytes)) {
      have = 0;
      break;
    }
  }
  close(fd);
  bytes.resize(have);
  return StateRead::kRead;
}

bool WriteStateFileWhole(const wchar_t* name, const std::string& bytes) {
  const std::string folder = FolderBytes();
  if (folder.empty() || !MakeFolder(folder)) return false;
  const std::string path = folder + lumivo::FileNameToBytes(name);
  // One temporary name per process: two processes never write into one.
  const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The bytes must be on the disk before the name points at them, or a
  // crash of the system could leave the new name on an empty file.
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (!written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // And the rename itself.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool SetStateFileAside(const wchar_t* name) {
  const std::string path = PathBytes(name);
  return !path.empty() && rename(path.c_str(), (path + ".bad").c_str()) == 0;
}

StateLock::StateLock(const wchar_t* name, uint32_t timeoutMs) {
  const std::string folder = FolderBytes();
  if (folder.empty() || !MakeFolder(folder)) return;
  const std::string path = folder + lumivo::FileNameToBytes(name) + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const uint64_t until = MonotonicMs() + timeoutMs;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      handle_ = fd;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || MonotonicMs() >= until) break;
    SleepMs(5);
  }
  close(fd);
}

StateLock::~StateLock() {
  if (Held()) close(static_cast<int>(handle_));
}

uint64_t StateClockMs() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec < 0) return 0;
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace tk
