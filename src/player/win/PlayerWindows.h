// Finding the player's window: it makes one inside ours for -wid, and keeps
// a top-level one beside. Its commands go over the slave channel, not to it.
#pragma once
#include <cstdint>

#include "NativeTypes.h"

namespace lumivo {

struct TWindowSearch {
  uint32_t ProcessId = 0;
  NativeWindow FoundWindow = nullptr;
};

// The first top-level window, in enumeration order, of the process that is
// not an input-method window; none for id 0 (without enumerating).
NativeWindow FindProcessWindow(uint32_t processId);

// The first window inside host (a child at any depth) that belongs to the
// process: the window a player makes for -wid. None for id 0 or no host.
NativeWindow FindProcessChildWindow(NativeWindow host, uint32_t processId);

// Where the player takes keys: its window inside host first, else its own
// top-level window.
NativeWindow FindPlayerWindow(NativeWindow host, uint32_t processId);

}  // namespace lumivo
