// The system's own list of recent files, beside Lumivo's: Recent items and
// the taskbar's jump list on Windows, recently-used.xbel (with Lumivo as
// the application) on Linux.
#pragma once
#include <string>

namespace tk {

// Adds the full name; quietly nothing when the system will not take it.
void AddToSystemRecent(const std::wstring& path);

}  // namespace tk
