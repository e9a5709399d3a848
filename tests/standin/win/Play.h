// Play mode: as a player does with -wid, makes a child window of its own
// inside the given window, draws there and takes keys there, answers the
// slave commands of its standard input on its standard output; gives the
// process exit code.
#pragma once
#include "Invocation.h"
#include "StandinLog.h"

namespace standin {

int RunPlay(const Invocation& call, const StandinLog& log);

}  // namespace standin
