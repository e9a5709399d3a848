#include "ChildProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace lumivo {

void OwnedFd::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

int OpenMediaFile(const std::string& fileName) {
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  // Non-blocking only for the open itself; the player reads as it likes.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

namespace {

constexpr int kChildFdCount = 4;  // standard input, output, error, media
constexpr int kFirstFreeFd = kChildFdCount;

// What the child needs, made before the fork: after it only
// async-signal-safe calls may run, as other threads may hold locks.
struct ChildPlan {
  char* const* argv = nullptr;
  int files[kChildFdCount] = {-1, -1, -1, -1};
  int report = -1;
  pid_t parent = 0;
  long maxFd = 0;
};

[[noreturn]] void FailChild(int report) {
  const int error = errno;
  if (report >= 0) {
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
  }
  _exit(127);
}

void MarkOthersCloseOnExec(long maxFd) {
  if (close_range(kFirstFreeFd, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels before 5.11 take no flag: one descriptor at a time.
  for (long fd = kFirstFreeFd; fd < maxFd; ++fd) fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void RunChild(const ChildPlan& plan) {
  // Dies with us, however we end; a parent that died before the call gave
  // us to another, and then nobody wants this child.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) FailChild(plan.report);
  if (getppid() != plan.parent) _exit(127);

  // Our handlers are no use to the child, and our ignored SIGPIPE would
  // survive the exec.
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action;
    if (sigaction(sig, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_DFL) continue;
    if (action.sa_handler == SIG_IGN && sig != SIGPIPE) continue;
    action = {};
    action.sa_handler = SIG_DFL;
    sigaction(sig, &action, nullptr);
  }

  // Everything moves above the target numbers first, so that no dup2 can
  // overwrite a descriptor still to be placed.
  const int report = fcntl(plan.report, F_DUPFD_CLOEXEC, kFirstFreeFd);
  if (report < 0) FailChild(plan.report);
  int moved[kChildFdCount];
  for (int i = 0; i < kChildFdCount; ++i) {
    moved[i] = plan.files[i] < 0 ? -1 : fcntl(plan.files[i], F_DUPFD_CLOEXEC, kFirstFreeFd);
    if (plan.files[i] >= 0 && moved[i] < 0) FailChild(report);
  }
  for (int i = 0; i < kChildFdCount; ++i) {
    if (moved[i] < 0) {
      close(i);
    } else if (dup2(moved[i], i) < 0) {
      FailChild(report);
    }
  }
  MarkOthersCloseOnExec(plan.maxFd);

  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(plan.argv[0], plan.argv);
  FailChild(report);
}

int ReapChild(pid_t pid, int options, int& status) {
  int got;
  do {
    got = waitpid(pid, &status, options);
  } while (got < 0 && errno == EINTR);
  return got;
}

void PauseMs(long ms) {
  timespec pause = {ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

PlayerExit ExitOf(int status) {
  PlayerExit exit;
  exit.code = 1;
  if (WIFEXITED(status)) {
    exit.code = static_cast<uint32_t>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    exit.code = static_cast<uint32_t>(WTERMSIG(status));
    exit.signal = true;
  }
  return exit;
}

}  // namespace

uint64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

bool SpawnChild(const std::vector<std::string>& arguments, const ChildFiles& files, pid_t& pid) {
  pid = 0;
  if (arguments.empty() || arguments[0].empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  OwnedFd devNull(open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!devNull) return false;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  OwnedFd reportRead(report[0]), reportWrite(report[1]);

  ChildPlan plan;
  plan.argv = argv.data();
  plan.files[0] = files.input >= 0 ? files.input : devNull.Get();
  plan.files[1] = files.output >= 0 ? files.output : devNull.Get();
  plan.files[2] = files.error >= 0 ? files.error : devNull.Get();
  plan.files[3] = files.media;
  plan.report = reportWrite.Get();
  plan.parent = getpid();
  plan.maxFd = sysconf(_SC_OPEN_MAX);

  // No handler of ours may run in the child before its own are set.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t child = fork();
  if (child == 0) RunChild(plan);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (child < 0) return false;

  // The exec closes the child's copy of the write end: no bytes, it ran.
  reportWrite.Close();
  int error = 0;
  ssize_t got;
  do {
    got = read(reportRead.Get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got != 0) {
    int status = 0;
    ReapChild(child, 0, status);
    return false;
  }
  pid = child;
  return true;
}

bool ChildHasEnded(pid_t pid, PlayerExit& exit) {
  exit = PlayerExit();
  exit.code = 1;
  // waitpid would take 0 and -1 for any child at all.
  if (pid <= 0) return true;
  int status = 0;
  const int got = ReapChild(pid, WNOHANG, status);
  if (got == 0) return false;
  if (got == pid) exit = ExitOf(status);
  return true;
}

bool ChildHasEnded(pid_t pid, uint32_t& exitCode) {
  PlayerExit exit;
  if (!ChildHasEnded(pid, exit)) return false;
  exitCode = exit.signal ? 128u + exit.code : exit.code;
  return true;
}

void EndChild(pid_t pid, uint32_t graceMs) {
  if (pid <= 0) return;
  int status = 0;
  if (ReapChild(pid, WNOHANG, status) != 0) return;
  if (graceMs > 0) kill(pid, SIGTERM);
  // Short pauses at first: most players end at once.
  const uint64_t deadline = MonotonicMs() + graceMs;
  long pause = 1;
  while (MonotonicMs() < deadline) {
    PauseMs(pause);
    if (ReapChild(pid, WNOHANG, status) != 0) return;
    if (pause < 16) pause *= 2;
  }
  kill(pid, SIGKILL);
  ReapChild(pid, 0, status);
}

}  // namespace lumivo
