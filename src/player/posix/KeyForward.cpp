#include "KeyForward.h"

#include <cstring>
#include <vector>

#include "PlayerState.h"
#include "SlaveKeys.h"

namespace lumivo {
namespace {

std::vector<uint16_t>& WaitingKeys() {
  static std::vector<uint16_t> keys;
  return keys;
}

bool IsSeek(const char* command) { return std::strncmp(command, "seek ", 5) == 0; }

// A key the player has no command for is handed over as nothing.
bool SendKey(uint16_t keyCode) {
  const char* command = SlaveCommandForKey(keyCode);
  if (!command) return true;
  // A seek makes the positions asked before it stale, as one from the bar does.
  return IsSeek(command) ? PlayerSlaveChannel.SendSeek(command) : PlayerSlaveChannel.Send(command);
}

}  // namespace

bool DeliverWaitingKeys() {
  std::vector<uint16_t>& keys = WaitingKeys();
  if (keys.empty()) return true;
  // Refused while the player has too many questions unanswered: the key
  // waits in order instead of being lost.
  size_t sent = 0;
  while (sent < keys.size() && SendKey(keys[sent])) ++sent;
  keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(sent));
  return keys.empty();
}

void SendKeyToPlayer(uint16_t keyCode) {
  // No player, nobody to wait for.
  if (!PlayerProcess) return;
  std::vector<uint16_t>& keys = WaitingKeys();
  if (keys.size() < kMaxWaitingKeys) keys.push_back(keyCode);
  DeliverWaitingKeys();
}

size_t WaitingKeyCount() { return WaitingKeys().size(); }

void DropWaitingKeys() { WaitingKeys().clear(); }

}  // namespace lumivo
