// Identify mode: the probe run. Writes mplayer-like ID_ lines for a real
// media file, or replays a script; gives the process exit code.
#pragma once
#include <string>

#include "StandinLog.h"

namespace standin {

int RunIdentify(const std::wstring& media, const StandinLog& log);

}  // namespace standin
