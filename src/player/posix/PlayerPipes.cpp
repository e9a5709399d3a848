#include "PlayerPipes.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace lumivo {

namespace {

bool MakePipe(OwnedFd& readEnd, OwnedFd& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  readEnd.Reset(ends[0]);
  writeEnd.Reset(ends[1]);
  return true;
}

bool MakeNonBlocking(const OwnedFd& fd) {
  const int flags = fcntl(fd.Get(), F_GETFL);
  return flags >= 0 && fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

bool PlayerPipes::Create() {
  Close();
  // A write to a player that has ended must fail, not end us with SIGPIPE.
  static const bool brokenPipesIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  if (!brokenPipesIgnored || !MakePipe(playerInput_, ourInput_) || !MakePipe(ourOutput_, playerOutput_) ||
      !MakeNonBlocking(ourInput_) || !MakeNonBlocking(ourOutput_)) {
    Close();
    return false;
  }
  return true;
}

void PlayerPipes::ReleasePlayerEnds() {
  playerInput_.Close();
  playerOutput_.Close();
}

void PlayerPipes::Close() {
  ReleasePlayerEnds();
  ourInput_.Close();
  ourOutput_.Close();
}

bool PlayerPipes::Write(const char* data, size_t size) {
  if (!ourInput_) return false;
  ssize_t written;
  do {
    written = write(ourInput_.Get(), data, size);
  } while (written < 0 && errno == EINTR);
  // A pipe takes a write of up to PIPE_BUF bytes whole or not at all; a
  // longer one cut short is a failure all the same.
  return written >= 0 && static_cast<size_t>(written) == size;
}

size_t PlayerPipes::Read(char* buffer, size_t size) {
  if (!ourOutput_ || size == 0) return 0;
  ssize_t got;
  do {
    got = read(ourOutput_.Get(), buffer, size);
  } while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace lumivo
