// The player's standard input and output as two pipes.
#pragma once
#include <cstddef>

#include "ChildProcess.h"

namespace lumivo {

class PlayerPipes {
 public:
  // Every end is closed on exec: the launch hands the player its own ends
  // alone, so no other child of ours keeps a pipe open.
  bool Create();
  int PlayerInput() const { return playerInput_.Get(); }
  int PlayerOutput() const { return playerOutput_.Get(); }
  // Once the player holds its own copies: then its end of a pipe closes
  // with the player alone.
  void ReleasePlayerEnds();
  void Close();
  bool IsOpen() const { return static_cast<bool>(ourOutput_); }
  // Our end of the player's output, for the event loop to watch.
  int OurOutput() const { return ourOutput_.Get(); }
  // Whole or not at all; never waits (what we write is far below the pipe's
  // room), and a player that has gone makes it fail rather than end us.
  bool Write(const char* data, size_t size);
  // What is waiting, up to size bytes; 0 when nothing waits or the player is gone.
  size_t Read(char* buffer, size_t size);

 private:
  OwnedFd ourInput_, ourOutput_;
  OwnedFd playerInput_, playerOutput_;
};

}  // namespace lumivo
