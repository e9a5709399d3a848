// Windows names that lead to a device rather than a file. Portable.
#pragma once
#include <string>

namespace lumivo {

// True for a name whose last part is a reserved device (CON, PRN, AUX, NUL,
// COM1..COM9, LPT1..LPT9, CONIN$, CONOUT$; any case, trailing dots and
// spaces ignored), and for a name in the device namespace (\\.\ or \\?\)
// that is neither a drive path nor UNC, such as \\.\pipe\x. Opening one
// could wait on a pipe or talk to a port, so it is told without opening.
bool IsDeviceName(const std::wstring& name);

}  // namespace lumivo
