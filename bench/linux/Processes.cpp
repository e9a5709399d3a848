/*
 * Starts child processes with fork and exec, ends and reaps them, and reads their state, CPU time,
 * memory and context switches from /proc. StatFields parses the stat line for Running, CpuMs and
 * ChildWhere, and WaitUntilQuiet in turn polls CpuMs. A process begun with Start stays a child of
 * the benchmark until End reaps it, while RunToEnd starts and reaps its own. The descriptors
 * opened here are close-on-exec, so a started program keeps just the three that Become puts in
 * place.
 */
#include "Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "BenchFigures.h"

namespace bench {

namespace {

// How often a wait on a process looks again.
constexpr int kLookMs = 5;

void Rest(int ms) { poll(nullptr, 0, ms); }

// The pointers lead into `words`, which must outlive the result. It is built before the fork
// because allocating is not async-signal-safe in the child.
std::vector<char*> ArgumentVector(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void Become(char* const* argv, int in, int out) {
  // The copies dup2 makes are not close-on-exec, so 0, 1 and 2 survive the exec while the
  // originals close by themselves.
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  execv(argv[0], argv);
  // Reached when execv failed. _exit leaves the stdio buffers and exit handlers copied from the
  // parent alone; the parent sees the failure as exit status 127.
  _exit(127);
}

// The fields of /proc/<pid>/stat after the command's closing bracket,
// which may itself hold spaces and brackets.
bool StatFields(pid_t pid, std::string& comm, std::vector<std::string>& fields) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* file = std::fopen(path, "r");
  if (!file) return false;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  const char* open = read ? std::strchr(line, '(') : nullptr;
  // The last bracket, not the first: "12 (a) b) S 1" gives comm "a) b" and fields "S", "1".
  const char* close = read ? std::strrchr(line, ')') : nullptr;
  if (!open || !close || close < open) return false;
  comm.assign(open + 1, close);
  fields.clear();
  for (const char* c = close + 1; *c;) {
    while (*c == ' ' || *c == '\n') ++c;
    const char* start = c;
    while (*c && *c != ' ' && *c != '\n') ++c;
    if (c > start) fields.emplace_back(start, c);
  }
  return true;
}

}  // namespace

// True means that the fork succeeded, not that the program was found: a failed exec shows later,
// as a child that has already exited.
bool Start(const std::vector<std::string>& words, pid_t& pid, int* input, int* output) {
  if (words.empty()) return false;
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // Descriptors not yet opened are still -1, so the clean-up closes just those that were.
  if (null < 0 || (input && pipe2(in, O_CLOEXEC) != 0) || (output && pipe2(out, O_CLOEXEC) != 0)) {
    for (int fd : {null, in[0], in[1], out[0], out[1]}) {
      if (fd >= 0) close(fd);
    }
    return false;
  }
  std::vector<char*> argv = ArgumentVector(words);
  pid = fork();
  if (pid == 0) Become(argv.data(), input ? in[0] : null, output ? out[1] : null);
  close(null);
  if (input) {
    close(in[0]);
    *input = pid > 0 ? in[1] : -1;
    if (pid < 0) close(in[1]);
  }
  if (output) {
    // Our copy of the write end has to go, or a reader of the output would never see its end once
    // the program exits.
    close(out[1]);
    *output = pid > 0 ? out[0] : -1;
    if (pid < 0) close(out[0]);
  }
  return pid > 0;
}

bool End(pid_t pid, double patienceMs) {
  // kill() with 0 or a negative id signals whole groups of processes, our own among them.
  if (pid <= 0) return true;
  kill(pid, SIGTERM);
  const double deadline = NowMs() + patienceMs;
  while (NowMs() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    Rest(kLookMs);
  }
  // SIGKILL cannot be caught or ignored, so the wait after it may block without a deadline.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

bool Running(pid_t pid) {
  std::string comm;
  std::vector<std::string> fields;
  // Field 0 is the state. An exited child that nobody has reaped still has its stat file, with Z
  // there.
  return pid > 0 && StatFields(pid, comm, fields) && !fields.empty() && fields[0] != "Z" && fields[0] != "X";
}

double RunToEnd(const std::vector<std::string>& words) {
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int pipeEnds[2] = {-1, -1};
  if (null < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
    if (null >= 0) close(null);
    return -1;
  }
  std::vector<char*> argv = ArgumentVector(words);
  const double begin = NowMs();
  const pid_t pid = fork();
  if (pid == 0) Become(argv.data(), null, pipeEnds[1]);
  close(null);
  // With our own write end open, the read below would never return 0.
  close(pipeEnds[1]);
  char buffer[65536];
  // What is read is dropped, but it must be read: a full pipe would block the program. The loop
  // ends when the last holder of the write end closes it.
  while (pid > 0 && read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
  close(pipeEnds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  const double ms = NowMs() - begin;
  // Death by a signal and a non-zero status, the 127 of a failed exec included, both give -1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

bool CpuMs(pid_t pid, double& ms) {
  std::string comm;
  std::vector<std::string> fields;
  // utime and stime are fields 14 and 15; these start at field 3.
  if (!StatFields(pid, comm, fields) || fields.size() < 13) return false;
  // Clock ticks per second. At 100, a utime of 150 and a stime of 50 make 200 * 1000 / 100 = 2000
  // ms, in steps of 10 ms.
  static const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  ms = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1000.0 / tick;
  return true;
}

bool WaitUntilQuiet(pid_t pid, double quietMs, double patienceMs) {
  const double deadline = NowMs() + patienceMs;
  // No CPU time equals -1, so the first reading counts as a change and the quiet time starts
  // there.
  double last = -1, since = NowMs();
  while (NowMs() < deadline) {
    double now = 0;
    // A process that cannot be read, such as one that is gone, also gives false.
    if (!CpuMs(pid, now)) return false;
    if (now != last) {
      last = now;
      since = NowMs();
    } else if (NowMs() - since >= quietMs) {
      return true;
    }
    Rest(20);
  }
  return false;
}

bool ReadPrivateMemory(pid_t pid, PrivateMemory& memory) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", static_cast<int>(pid));
  FILE* file = std::fopen(path, "r");
  if (!file) return false;
  memory = PrivateMemory();
  int found = 0;
  char line[256];
  double kib = 0;
  while (std::fgets(line, sizeof line, file)) {
    // sscanf returns 1 once the number is converted, and leaves `kib` alone on other lines. The
    // kernel's kB are units of 1024 bytes.
    if (std::sscanf(line, "Private_Clean: %lf kB", &kib) == 1) {
      memory.clean = kib * 1024;
      ++found;
    } else if (std::sscanf(line, "Private_Dirty: %lf kB", &kib) == 1) {
      memory.dirty = kib * 1024;
      ++found;
    }
  }
  std::fclose(file);
  // Both lines must have been there; otherwise a zero could mean "not reported".
  return found == 2;
}

bool ContextSwitches(pid_t pid, long& count) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
  DIR* tasks = opendir(path);
  if (!tasks) return false;
  count = 0;
  bool any = false;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    char status[320];
    std::snprintf(status, sizeof status, "/proc/%d/task/%s/status", static_cast<int>(pid), entry->d_name);
    FILE* file = std::fopen(status, "r");
    // A thread may end between the listing and this open; the others still count.
    if (!file) continue;
    char line[256];
    long switches = 0;
    while (std::fgets(line, sizeof line, file)) {
      // sscanf matches from the start of the line, so the first pattern does not also take the
      // "nonvoluntary" line.
      if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &switches) == 1 ||
          std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &switches) == 1) {
        count += switches;
        any = true;
      }
    }
    std::fclose(file);
  }
  closedir(tasks);
  // Tells a true count of zero from a process with no readable thread.
  return any;
}

namespace {

// The first child of parent whose command name is `name` and that `also` accepts.
pid_t ChildWhere(pid_t parent, const std::string& name, const std::function<bool(pid_t)>& also) {
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  pid_t found = 0;
  while (dirent* entry = readdir(proc)) {
    // Entries of /proc that are not process ids, such as "meminfo", become 0 and are skipped
    // below.
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    std::string comm;
    std::vector<std::string> fields;
    if (pid <= 0 || !StatFields(pid, comm, fields) || fields.size() < 2) continue;
    // Field 1 is the parent's id. The kernel cuts comm to 15 characters, so a longer `name` cannot
    // match.
    if (comm == name && std::atoi(fields[1].c_str()) == parent && also(pid)) {
      found = pid;
      break;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace

pid_t ChildNamed(pid_t parent, const std::string& name) {
  return ChildWhere(parent, name, [](pid_t) { return true; });
}

pid_t PlayRunOf(pid_t parent) {
  return ChildWhere(parent, "mplayer", [](pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    // The arguments in cmdline are separated by NUL bytes, so each is compared whole and a clip's
    // path that merely contains "-wid" does not match.
    for (std::string word; std::getline(in, word, '\0');) {
      if (word == "-wid") return true;
    }
    return false;
  });
}

std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + program;
    // Empty entries are skipped: in "/a::/b" the second has start = end = 3, and the search goes
    // on at 4.
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace bench
