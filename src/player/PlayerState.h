// What the program knows about the running player program.
#pragma once
#include <cstdint>

#include "KernelHandle.h"
#include "PlayerChannel.h"
#include "NativeTypes.h"

namespace lumivo {

// The launch record of the most recent start: process and thread handles
// (as the launch returned them; PlayerProcess owns the process handle), then
// the two ids.
struct TProcessInformation {
  void* hProcess = nullptr;
  void* hThread = nullptr;
  uint32_t dwProcessId = 0;
  uint32_t dwThreadId = 0;
};

// Set exactly while playback is active.
extern tk::KernelHandle PlayerProcess;
extern TProcessInformation PlayerProcessInfo;
// The player's window that takes keys, once a key has found it; none otherwise.
extern NativeWindow PlayerWindow;
// The window whose handle the player was given to draw into (-wid).
extern NativeWindow PlayerHostWindow;
// The running player's standard input and output.
extern PlayerChannel PlayerSlaveChannel;

}  // namespace lumivo
