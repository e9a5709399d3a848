// How the player program ended, and what the user is told of it. Portable.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

struct PlayerExit {
  // The exit code, or the signal's number when a signal ended it.
  uint32_t code = 0;
  // Ended by a signal (POSIX); never on Windows, whose crashes are exit codes.
  bool signal = false;
};

// The usual short name of a signal by its number, lower case ("killed" for
// 9), for the numbers every POSIX system shares; nullptr for others.
const wchar_t* SignalName(uint32_t number);

// "The player stopped unexpectedly (exit code 3).", "(exit code
// 0xC0000005)" for a system status, "(signal 9, killed)", "(signal 7)".
std::wstring PlayerStoppedText(const PlayerExit& exit);

}  // namespace lumivo
