// Files the tests and benchmarks hand the stand-in player, and where they go.
#pragma once
#include <string>
#include <vector>

namespace winetest {

// This program's folder, with its trailing backslash: lumivo.exe and the
// stand-in player (mplayer.exe) are built into it.
std::wstring BinDir();

// A folder %TEMP%\<name>, made empty; without a trailing backslash, empty
// when it could not be made.
std::wstring MakeEmptyTempDir(const std::wstring& name);

// Writes the file anew with exactly these bytes; true on success.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// A stand-in script: the header line, then one directive a line.
bool WriteScript(const std::wstring& path, const std::vector<std::string>& directives);

}  // namespace winetest
