// The running player as the system knows it: its process handle and launch record.
#pragma once
#include <cstdint>

#include "KernelHandle.h"
#include "NativeTypes.h"

namespace lumivo {

using PlayerProcessHandle = tk::KernelHandle;

// The launch record of the most recent start: process and thread handles
// (as the launch returned them; PlayerProcess owns the process handle), then
// the two ids.
struct TProcessInformation {
  void* hProcess = nullptr;
  void* hThread = nullptr;
  uint32_t dwProcessId = 0;
  uint32_t dwThreadId = 0;
};

extern TProcessInformation PlayerProcessInfo;

}  // namespace lumivo
