#include "SlaveKeys.h"

namespace lumivo {

namespace {
constexpr uint16_t kPauseKey = 112;  // the character 'p', not the virtual key P
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkRight = 0x27;
}  // namespace

const char* SlaveCommandForKey(uint16_t key) {
  // Relative seeks (type 0), as the player's default bindings do them.
  switch (key) {
    case kPauseKey: return "pause";
    case kVkRight: return "seek 10 0";
    case kVkLeft: return "seek -10 0";
    default: return nullptr;
  }
}

}  // namespace lumivo
