#include "ProbeRun.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "ChildProcess.h"
#include "FileNameBytes.h"
#include "PlayerArguments.h"

namespace lumivo {
namespace {

// Between looks at the process the probe sleeps on the pipe: briefly at
// first, as a player that has just written usually ends or writes again at
// once, then longer, so that a quiet player costs no processor time.
constexpr int kFirstPauseMs = 1;
constexpr int kLongestPauseMs = 8;

bool Readable(int fd) {
  pollfd look = {fd, POLLIN, 0};
  return fd >= 0 && poll(&look, 1, 0) > 0 && (look.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Reads whatever the pipe holds, in reads of at most kMaxRead bytes made
// straight into output, and stops at the first short read; the pipe never
// waits. ended turns true once every writer has closed it. True when it read any.
bool ReadProbeOutput(int pipe, ProbeOutput& output, bool& ended) {
  bool readAny = false;
  for (;;) {
    char* space = output.ReadSpace();
    ssize_t got;
    do {
      got = read(pipe, space, ProbeOutput::kMaxRead);
    } while (got < 0 && errno == EINTR);
    output.CommitRead(got > 0 ? static_cast<size_t>(got) : 0);
    if (got == 0) ended = true;
    if (got <= 0) break;
    readAny = true;
    if (static_cast<size_t>(got) < ProbeOutput::kMaxRead) break;
  }
  return readAny;
}

}  // namespace

ProbeRunOutcome RunProbeProcess(const ProbeCommand& command, ProbeOutput& output, uint32_t& exitCode,
                                uint32_t timeLimitMs, int cancelFd) {
  if (Readable(cancelFd)) return ProbeRunOutcome::Cancelled;
  OwnedFd media(OpenMediaFile(command.mediaFile));
  if (!media) return ProbeRunOutcome::NotStarted;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ProbeRunOutcome::NotStarted;
  OwnedFd readEnd(ends[0]), writeEnd(ends[1]);
  const int flags = fcntl(readEnd.Get(), F_GETFL);
  if (flags < 0 || fcntl(readEnd.Get(), F_SETFL, flags | O_NONBLOCK) != 0) return ProbeRunOutcome::NotStarted;

  ChildFiles files;
  files.output = writeEnd.Get();
  files.error = writeEnd.Get();
  files.media = media.Get();
  pid_t pid = 0;
  if (!SpawnChild(command.arguments, files, pid)) return ProbeRunOutcome::NotStarted;
  // Only the child's copies stay open: its end closes the pipe.
  writeEnd.Close();
  media.Close();

  const uint64_t deadline = MonotonicMs() + timeLimitMs;
  int pause = kFirstPauseMs;
  bool pipeEnded = false;
  for (;;) {
    const bool readAny = !pipeEnded && ReadProbeOutput(readEnd.Get(), output, pipeEnded);
    if (readAny) pause = kFirstPauseMs;
    uint32_t code = 1;
    if (ChildHasEnded(pid, code)) {
      // Output written just before the end may still sit in the pipe.
      if (!pipeEnded) ReadProbeOutput(readEnd.Get(), output, pipeEnded);
      exitCode = code;
      return ProbeRunOutcome::Ended;
    }
    const uint64_t now = MonotonicMs();
    if (now >= deadline) {
      EndChild(pid, 0);
      return ProbeRunOutcome::TimedOut;
    }
    pollfd waits[2] = {{pipeEnded ? -1 : readEnd.Get(), POLLIN, 0}, {cancelFd, POLLIN, 0}};
    const int timeout = readAny ? 0 : static_cast<int>(std::min<uint64_t>(pause, deadline - now));
    poll(waits, 2, timeout);
    if (waits[1].revents != 0) {
      EndChild(pid, 0);
      return ProbeRunOutcome::Cancelled;
    }
    if (!readAny && pause < kLongestPauseMs) pause *= 2;
  }
}

ProbeCommand MakeProbeCommand(const std::wstring& player, const std::wstring&, const std::wstring& fileName) {
  ProbeCommand command;
  command.arguments = ProbeArguments(FileNameToBytes(player), kMediaPathInChild);
  command.mediaFile = FileNameToBytes(fileName);
  return command;
}

BackgroundProbe::~BackgroundProbe() {
  Cancel();
  Wait();
  for (int* fd : {&thread_.cancel[0], &thread_.cancel[1], &thread_.done[0], &thread_.done[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool BackgroundProbe::Start(const ProbeCommand& command, uint32_t timeLimitMs) {
  if (thread_.started) return false;
  command_ = command;
  timeLimitMs_ = timeLimitMs;
  if (thread_.cancel[0] < 0 && pipe2(thread_.cancel, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  if (thread_.done[0] < 0 && pipe2(thread_.done, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // Signals meant for the window's loop never land on the probe's thread.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  thread_.started = pthread_create(&thread_.thread, nullptr, &ProbeThread::Run, this) == 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return thread_.started;
}

void* ProbeThread::Run(void* self) {
  auto* probe = static_cast<BackgroundProbe*>(self);
  probe->outcome_ = RunProbeProcess(probe->command_, probe->output_, probe->exitCode_, probe->timeLimitMs_,
                                    probe->thread_.cancel[0]);
  // Never read: the byte keeps the pipe readable for every later look.
  const char over = 1;
  ssize_t ignored = write(probe->thread_.done[1], &over, 1);
  (void)ignored;
  return nullptr;
}

void BackgroundProbe::Cancel() {
  if (thread_.cancel[1] < 0) return;
  const char stop = 1;
  ssize_t ignored = write(thread_.cancel[1], &stop, 1);
  (void)ignored;
}

void* BackgroundProbe::Finished() const { return const_cast<int*>(&thread_.done[0]); }

bool BackgroundProbe::IsFinished() const { return !thread_.started || thread_.joined || Readable(thread_.done[0]); }

void BackgroundProbe::Wait() {
  if (!thread_.started || thread_.joined) return;
  pthread_join(thread_.thread, nullptr);
  thread_.joined = true;
}

TextLines DecodeProbeLines(const ProbeOutput& output) {
  // The player writes UTF-8; a byte that is not stays as itself, as in file names.
  TextLines lines;
  for (const std::wstring& line : ProbeLinesFromText(FileNameFromBytes(output.Bytes()))) lines.push_back(line);
  return lines;
}

}  // namespace lumivo
