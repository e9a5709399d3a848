// The GtkApplication behind GTK's inhibit (toolkit-internal).
#pragma once

namespace tk {

// Registers the program with the session, once; without a session bus the
// inhibit has no one to ask and stays a no-op.
void RegisterAwakeApplication();
// The same from the event loop, once what is due to show has shown.
void RegisterAwakeApplicationSoon();

}  // namespace tk
