// The keyboard's media keys and the app commands Windows makes of them.
#pragma once
#include <cstdint>

namespace lumivo {

inline constexpr uint16_t kAppCommandMediaStop = 13;       // APPCOMMAND_MEDIA_STOP
inline constexpr uint16_t kAppCommandMediaPlayPause = 14;  // APPCOMMAND_MEDIA_PLAY_PAUSE

// The app command that the default window procedure makes of a browser,
// volume, media or launch key (VK_BROWSER_BACK 0xA6 to VK_LAUNCH_APP2 0xB7,
// APPCOMMAND_BROWSER_BACKWARD 1 to APPCOMMAND_LAUNCH_APP2 18); 0 for any
// other key.
uint16_t AppCommandOfKey(uint16_t virtualKey);

// What the player window does with an app command.
enum class MediaCommand { None, PlayPause, Stop };
MediaCommand MediaCommandOf(uint16_t appCommand);

}  // namespace lumivo
