#include "KeyForward.h"

#include <vector>

#include "KeyHandOver.h"
#include "PlayerState.h"

namespace lumivo {
namespace {

std::vector<uint16_t>& WaitingKeys() {
  static std::vector<uint16_t> keys;
  return keys;
}

bool& Awaiting() {
  static bool awaiting = false;
  return awaiting;
}

bool& Held() {
  static bool held = false;
  return held;
}

}  // namespace

bool DeliverWaitingKeys() {
  std::vector<uint16_t>& keys = WaitingKeys();
  if (keys.empty()) return true;
  if (Held() || !PlayerProcess || !PlayerTakesKeys()) return false;
  // A key the player cannot take yet waits, in order, with those after it.
  size_t handed = 0;
  while (handed < keys.size() && HandKeyToPlayer(keys[handed])) ++handed;
  keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(handed));
  return keys.empty();
}

void SendKeyToPlayer(uint16_t keyCode) {
  // No player and none coming: nobody to wait for.
  if (!PlayerAwaited()) return;
  std::vector<uint16_t>& keys = WaitingKeys();
  if (keys.size() < kMaxWaitingKeys) keys.push_back(keyCode);
  DeliverWaitingKeys();
}

size_t WaitingKeyCount() { return WaitingKeys().size(); }

void AwaitPlayer() { Awaiting() = true; }

bool PlayerAwaited() { return Awaiting() || static_cast<bool>(PlayerProcess); }

void HoldWaitingKeys() { Held() = true; }

void ReleaseWaitingKeys() { Held() = false; }

void DropWaitingKeys() {
  WaitingKeys().clear();
  Awaiting() = false;
  Held() = false;
}

}  // namespace lumivo
