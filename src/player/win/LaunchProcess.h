// Creating the player's process on Windows.
#pragma once
#include <string>

namespace lumivo {

// Process creation takes at most 32767 characters with the terminator; we
// hold to that everywhere so a longer command fails the same way on any system.
bool FitsCommandLine(const std::wstring& commandLine);

// Zero-fills PlayerProcessInfo and starts commandLine with no console in
// currentDirectory, standard input from input and standard output and error
// into output (none when null). On success PlayerProcessInfo holds the
// launch record, its thread handle already closed; the caller takes the
// process handle. False when the process could not be started.
bool LaunchPlayer(const std::wstring& commandLine, const std::wstring& currentDirectory, void* input = nullptr,
                  void* output = nullptr);

}  // namespace lumivo
