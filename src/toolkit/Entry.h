// The program's own entry, called by the platform's entry point once the
// command line asks for the window (--help and --version end before it).
#pragma once
#include <string>

namespace tk {

// file: the file named on the command line, empty when none.
// Returns the process's exit code.
int ProgramMain(const std::wstring& file);

// The program's name and version for --version, e.g. "Lumivo 1.0.0".
std::wstring ProgramVersion();

}  // namespace tk
