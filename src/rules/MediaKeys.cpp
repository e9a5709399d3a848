#include "MediaKeys.h"

namespace lumivo {

namespace {
constexpr uint16_t kFirstCommandKey = 0xA6;  // VK_BROWSER_BACK
constexpr uint16_t kLastCommandKey = 0xB7;   // VK_LAUNCH_APP2
}  // namespace

uint16_t AppCommandOfKey(uint16_t virtualKey) {
  // The keys and the commands run in the same order.
  if (virtualKey < kFirstCommandKey || virtualKey > kLastCommandKey) return 0;
  return static_cast<uint16_t>(virtualKey - kFirstCommandKey + 1);
}

MediaCommand MediaCommandOf(uint16_t appCommand) {
  switch (appCommand) {
    case kAppCommandMediaPlayPause:
      return MediaCommand::PlayPause;
    case kAppCommandMediaStop:
      return MediaCommand::Stop;
    default:
      return MediaCommand::None;
  }
}

}  // namespace lumivo
