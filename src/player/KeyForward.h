// Hands commands to the player program as keystrokes to the window that
// takes them.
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

// How long one key message may wait for the player to handle it.
inline constexpr uint32_t kKeyMessageTimeLimitMs = 2000;

// Key down, character and key up for keyCode to the player's window. The
// window is looked up lazily and kept; looked up again only once it is gone.
// While the player has no window the key is dropped; a message the player
// does not handle within the time limit drops the rest of the key.
void SendKeyToPlayer(uint16_t keyCode);

}  // namespace lumivo
