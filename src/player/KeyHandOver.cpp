#include "KeyHandOver.h"

#include <cstring>

#include "PlayerState.h"
#include "SlaveKeys.h"

namespace lumivo {
namespace {

bool IsSeek(const char* command) { return std::strncmp(command, "seek ", 5) == 0; }

}  // namespace

// The slave channel takes commands as soon as it is open.
bool PlayerTakesKeys() { return PlayerSlaveChannel.IsOpen(); }

// A key the player has no command for is handed over as nothing. A command
// refused while the player has too many questions unanswered waits.
bool HandKeyToPlayer(uint16_t keyCode) {
  const char* command = SlaveCommandForKey(keyCode);
  if (!command) return true;
  // A seek makes the positions asked before it stale, as one from the bar does.
  return IsSeek(command) ? PlayerSlaveChannel.SendSeek(command) : PlayerSlaveChannel.Send(command);
}

}  // namespace lumivo
