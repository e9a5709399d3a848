// The player's standard input and output as two anonymous pipes.
#pragma once
#include <cstddef>

#include "KernelHandle.h"

namespace lumivo {

class PlayerPipes {
 public:
  // The player's ends are inheritable; ours are not.
  bool Create();
  void* PlayerInput() const { return playerInput_.Get(); }
  void* PlayerOutput() const { return playerOutput_.Get(); }
  // Once the player holds its own copies: then its end of a pipe closes
  // with the player alone.
  void ReleasePlayerEnds();
  void Close();
  bool IsOpen() const { return static_cast<bool>(ourOutput_); }
  // Whole or not at all; never waits (what we write is far below the pipe's room).
  bool Write(const char* data, size_t size);
  // What is waiting, up to size bytes; 0 when nothing waits or the player is gone.
  size_t Read(char* buffer, size_t size);

 private:
  tk::KernelHandle ourInput_, ourOutput_;
  tk::KernelHandle playerInput_, playerOutput_;
  bool noWait_ = false;
};

}  // namespace lumivo
