// The session bus, for one Lumivo per session (toolkit-internal).
#pragma once

namespace tk {

// Starts connecting to the session bus, when there is one, on GIO's own
// thread: the handshake then runs while GTK opens the display, and the
// registration later finds the connection made.
void ConnectSessionBusSoon();

}  // namespace tk
