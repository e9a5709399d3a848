// Starting a player process that inherits its own standard handles and no
// other handle of ours.
#pragma once
#include <windows.h>

namespace lumivo {

// CreateProcessW with no application name and no environment of its own.
// With STARTF_USESTDHANDLES the child inherits exactly startup's standard
// handles (which must be inheritable); otherwise it inherits nothing. The
// identify run and the play run start at the same moment on two threads, and
// each has inheritable pipe ends open then: handed every inheritable handle,
// each child would hold the other's ends too. A program that is there but
// failed to start is tried twice more, a moment apart.
bool CreateChildProcess(wchar_t* commandLine, DWORD flags, const wchar_t* currentDirectory,
                        const STARTUPINFOW& startup, PROCESS_INFORMATION& info);

}  // namespace lumivo
