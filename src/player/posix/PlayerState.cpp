/*
 * Holds the one player's state that launching, watching and key forwarding share.
 */
#include "PlayerState.h"

namespace lumivo {

PlayerProcessHandle PlayerProcess;
NativeWindow PlayerHostWindow = nullptr;
PlayerChannel PlayerSlaveChannel;

}  // namespace lumivo
