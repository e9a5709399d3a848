// What the program knows about the running player program.
#pragma once
#include <cstdint>

#include "NativeTypes.h"
#include "PlayerChannel.h"
#include "PlayerProcessHandle.h"

namespace lumivo {

// Set exactly while playback is active.
extern PlayerProcessHandle PlayerProcess;
// The window whose handle the player was given to draw into (-wid).
extern NativeWindow PlayerHostWindow;
// The running player's standard input and output.
extern PlayerChannel PlayerSlaveChannel;

}  // namespace lumivo
