// The player processes a program started, found from the outside.
#pragma once
#include <windows.h>

#include <vector>

namespace winetest {

// Running mplayer.exe processes whose parent is `parent`.
std::vector<DWORD> PlayersOf(DWORD parent);

}  // namespace winetest
