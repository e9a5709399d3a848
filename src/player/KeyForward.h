// Hands commands to the player program as keystrokes to its top-level window.
#pragma once
#include <cstdint>

#include "NativeTypes.h"

namespace lumivo {

struct TWindowSearch {
  uint32_t ProcessId = 0;
  NativeWindow FoundWindow = nullptr;
};

// The first top-level window, in enumeration order, of the process; none
// for id 0 (without enumerating).
NativeWindow FindProcessWindow(uint32_t processId);

// Key down, character and key up for keyCode to the player's window; looks
// the window up once per playback and drops the key while it has none.
void SendKeyToPlayer(uint16_t keyCode);

}  // namespace lumivo
