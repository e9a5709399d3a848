// Keeps the screen on while a video plays.
#pragma once
#include "Form.h"

namespace lumivo {

// From now until ReleaseAwake: neither the display nor the system sleeps,
// and the form refuses the screen saver and the monitor's power-down. Every
// end of a playback, the player's own included, goes through StopPlayback,
// which releases it.
void HoldAwake(tk::Form& form);

// Everything back to normal; harmless when nothing is held.
void ReleaseAwake();

}  // namespace lumivo
