/*
 * Gives the player tests throwaway folders, small file helpers, a bounded wait and a scan of /proc
 * for child processes. The helpers lean on each other: scripts and copies are written through
 * WriteFile, while copies and the /proc scan read through ReadFile. None of them records a test
 * failure, so a test learns of trouble from the values it gets back.
 */
#include "PlayerTestSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ChildProcess.h"
#include "NativeTypes.h"

// The toolkit's calls the player layer makes: the window it draws into,
// and given back.
uint64_t tk::XWindowOf(NativeWindow) { return lumivo::test::kTestWindowId; }
void tk::ReclaimXWindow(NativeWindow) {}

namespace lumivo::test {

TempDir::TempDir() {
  // mkdtemp fills in the X's in place, so this must be a writable array. If it fails, path_ stays
  // empty and the destructor removes nothing.
  char pattern[] = "/tmp/lumivo-player-test-XXXXXX";
  if (mkdtemp(pattern)) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  // FTW_DEPTH hands over a folder's contents before the folder, as remove() refuses a folder that
  // still holds something. FTW_PHYS takes links as links, so their targets are not walked.
  nftw(
      path_.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

CurrentDirScope::CurrentDirScope(const std::string& path) {
  char* previous = getcwd(nullptr, 0);
  if (!previous) return;
  previous_ = previous;
  free(previous);
  entered_ = chdir(path.c_str()) == 0;
}

CurrentDirScope::~CurrentDirScope() {
  // Left in the wrong folder, the process would resolve later relative names wrongly, and a
  // destructor cannot return an error.
  if (entered_ && chdir(previous_.c_str()) != 0) abort();
}

std::string FixturePath(const std::string& name) { return std::string(LUMIVO_MEDIA_DIR) + "/" + name; }

bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
  OwnedFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!fd) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write() may take fewer bytes than asked, so each turn goes on from done.
    const ssize_t wrote = write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

std::string WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body + "\n", 0755);
  return path;
}

std::string ReadFile(const std::string& path) {
  OwnedFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  char buffer[65536];
  ssize_t got;
  while (fd && (got = read(fd.Get(), buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

bool CopyFile(const std::string& from, const std::string& to) {
  const std::string bytes = ReadFile(from);
  return !bytes.empty() && WriteFile(to, bytes);
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = strtol(entry->d_name, &end, 10);
    // /proc also lists names such as "self" and "meminfo"; only names that are digits to the end
    // pass.
    if (pid <= 0 || *end != '\0') continue;
    // The parent's id is the second field after the name, which ends at the last ')'.
    const std::string stat = ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    // A process may have ')' in its name: "42 (a) b) S 7" must leave " S 7", so that the parent
    // read is 7.
    const size_t close = stat.rfind(')');
    char state = 0;
    long ppid = 0;
    if (close != std::string::npos && sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
        ppid == parent) {
      children.push_back(static_cast<pid_t>(pid));
    }
  }
  closedir(proc);
  return children;
}

bool WaitFor(const std::function<bool()>& done, uint32_t boundMs) {
  const uint64_t deadline = MonotonicMs() + boundMs;
  for (;;) {
    // Asked before the deadline is checked, so even a bound of 0 gets one look.
    if (done()) return true;
    if (MonotonicMs() >= deadline) return false;
    timespec pause = {0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace lumivo::test
