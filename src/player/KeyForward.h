// Hands commands to the player program as keystrokes to the window that
// takes them.
#pragma once
#include <cstddef>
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

// Keys given before the player can take them wait, up to this many; a
// user who presses more than that before the video shows means none of them.
inline constexpr size_t kMaxWaitingKeys = 32;

// Key down, character and key up for keyCode, posted to the player's window
// after every key still waiting, so each key arrives once and in order and
// the caller never waits on the player. Without a window yet the key waits
// for DeliverWaitingKeys. The window is looked up lazily and kept; looked up
// again only once it is gone.
void SendKeyToPlayer(uint16_t keyCode);

// Posts the waiting keys once the player has a window. True when none wait.
bool DeliverWaitingKeys();

size_t WaitingKeyCount();

// A playback that ends takes its waiting keys along.
void DropWaitingKeys();

}  // namespace lumivo
