// Finding the player program, and files on disk.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

// The player this installation plays with, found from our own folder
// (appDir, with its trailing separator). False when there is none fit to run.
bool LocatePlayer(const std::wstring& appDir, std::wstring& player);

// True when the name is an existing file, not a directory.
bool IsExistingFile(const std::wstring& fileName);

enum class MediaFileKind {
  kMissing,  // nothing there
  kRegular,  // a file (or a link to one): the player can read it
  kOther,    // a folder, a FIFO, a device: nothing to play
};
// What the name leads to, told without reading from it.
// A regular file's size goes to size, when given.
MediaFileKind KindOfMediaFile(const std::wstring& fileName, uint64_t* size = nullptr);

}  // namespace lumivo
