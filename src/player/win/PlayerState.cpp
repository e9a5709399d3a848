/*
 * Defines the single player state that launching, watching and ending share.
 */
#include "PlayerState.h"

namespace lumivo {

tk::KernelHandle PlayerProcess;
TProcessInformation PlayerProcessInfo;
NativeWindow PlayerHostWindow = nullptr;
PlayerChannel PlayerSlaveChannel;

}  // namespace lumivo
