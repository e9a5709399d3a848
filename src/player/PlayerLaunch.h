// Starts the player program for playback, hears its end, and ends it.
#pragma once
#include <cstdint>
#include <string>

#include "NativeTypes.h"
#include "PlayerExit.h"

namespace lumivo {

struct PlayRequest {
  // The player program, as the installation check found it.
  std::wstring player;
  // Our own folder, with its trailing separator: the player runs there.
  std::wstring directory;
  // The window the player draws into.
  NativeWindow host = nullptr;
  // The window's colour (red in the low byte), for a player that keys on it.
  uint32_t colorKey = 0;
  std::wstring fileName;
  // The volume to start at (0..100), or -1 for the player's own.
  int volume = -1;
  // Where playback starts, in tenths of a second (0: the beginning).
  uint32_t startTenths = 0;
};

// The player's name as messages give it.
const wchar_t* PlayerProgramName();

// The slave channel made and the player started drawing into the host;
// on success PlayerProcess, PlayerHostWindow and PlayerSlaveChannel hold it.
// False, with nothing left open, when it could not be started.
bool StartPlayer(const PlayRequest& request);

// True once the running player (PlayerProcess) has ended, with how it ended.
bool PlayerHasEnded(PlayerExit& exit);

// The running player ended now, nothing of it left; harmless without one.
void EndPlayer();

}  // namespace lumivo
