// The program's own entry, called by the platform's entry point.
#pragma once
#include <string>

namespace tk {

// firstArgument: the first command-line argument, empty when none.
// Returns the process's exit code.
int ProgramMain(const std::wstring& firstArgument);

}  // namespace tk
