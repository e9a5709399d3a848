// Keeps the screen on while a video plays.
#pragma once
#include "Form.h"

namespace lumivo {

// From now until ReleaseAwake, or until the process is found ended (checked
// every second), whichever comes first: neither the display nor the system
// sleeps, and the form refuses the screen saver and the monitor's power-down.
// The process handle is only borrowed.
void HoldAwakeWhileRunning(tk::Form& form, void* process);

// Everything back to normal; harmless when nothing is held.
void ReleaseAwake();

}  // namespace lumivo
