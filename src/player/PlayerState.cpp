/*
 * Gives the shared player state its storage; the window starts null.
 */
#include "PlayerState.h"

namespace lumivo {

tk::KernelHandle PlayerProcess;
TProcessInformation PlayerProcessInfo;
NativeWindow PlayerWindow = nullptr;

}  // namespace lumivo
