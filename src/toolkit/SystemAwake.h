// Keeping the system and the display from going to sleep.
#pragma once

namespace tk {

// On: neither the system nor the display sleeps for idleness until it is
// turned off again. Tied to the calling thread (the user-interface thread);
// the system forgets it when that thread ends.
void KeepSystemAwake(bool on);

}  // namespace tk
