// Play mode: pretends to play into the -wid window and takes keys on a
// hidden top-level window of its own; gives the process exit code.
#pragma once
#include "Invocation.h"
#include "StandinLog.h"

namespace standin {

int RunPlay(const Invocation& call, const StandinLog& log);

}  // namespace standin
