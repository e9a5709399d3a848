// The player's standard input and output: an anonymous pipe in, and a pipe
// out that a thread of ours reads as the player writes.
#pragma once
#include <cstddef>

#include "KernelHandle.h"
#include "PipeReader.h"

namespace lumivo {

class PlayerPipes {
 public:
  // The player's ends are inheritable; ours are not.
  bool Create();
  void* PlayerInput() const { return playerInput_.Get(); }
  void* PlayerOutput() const { return playerOutput_.Get(); }
  // Once the player holds its own copies: then its end of a pipe closes
  // with the player alone. Reading starts; process is the player's.
  bool ReleasePlayerEnds(HANDLE process);
  void Close();
  bool IsOpen() const { return static_cast<bool>(ourOutput_); }
  // Whole or not at all; never waits (what we write is far below the pipe's room).
  bool Write(const char* data, size_t size);
  // What is waiting, up to size bytes; 0 when nothing waits or the player is gone.
  size_t Read(char* buffer, size_t size);
  // Output not yet read waits.
  bool Waiting() { return reader_.HasBytes(); }
  PipeReader& Reader() { return reader_; }

 private:
  tk::KernelHandle ourInput_, ourOutput_;
  tk::KernelHandle playerInput_, playerOutput_;
  PipeReader reader_;
};

}  // namespace lumivo
