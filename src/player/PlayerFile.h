// Finding the player program, and files on disk.
#pragma once
#include <string>

namespace lumivo {

// The player this installation plays with, found from our own folder
// (appDir, with its trailing separator). False when there is none fit to run.
bool LocatePlayer(const std::wstring& appDir, std::wstring& player);

// True when the name is an existing file, not a directory.
bool IsExistingFile(const std::wstring& fileName);

}  // namespace lumivo
