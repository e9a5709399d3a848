// Requests to darken the screen, as the system sends them to the window.
#pragma once
#include <cstdint>

namespace lumivo {

// True for the screen saver (SC_SCREENSAVE) and for a monitor power-down
// (SC_MONITORPOWER with 1, low power, or 2, off); a request to switch the
// monitor on (-1) is none. The low four bits of the command are the
// system's own and do not count.
bool IsScreenSleepRequest(uint32_t sysCommand, int64_t lparam);

}  // namespace lumivo
