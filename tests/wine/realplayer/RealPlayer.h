// Driving the real mplayer.exe that the build ships, and watching it from
// outside: its windows, its processes and the frames it saves.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "PlayerProcesses.h"
#include "TempDir.h"

namespace lumivo::realplayer {

// A folder of its own holding a copy of the shipped player as mplayer.exe,
// so that its config, its screenshots and its lifetime are this test's.
class PlayerFolder {
 public:
  PlayerFolder();
  // With its trailing backslash; empty when the copy failed.
  const std::wstring& Dir() const { return dir_; }
  std::wstring File(const std::wstring& name) const { return temp_.File(name); }
  // The player's own config file, mplayer\config beside it, read as it
  // starts the way it is on any machine (a first run makes one with no
  // settings). Written before the player runs; true on success.
  bool WriteConfig(const std::string& text) const;

 private:
  winetest::TempDir temp_;
  std::wstring dir_;
};

// The real media fixtures beside the test programs.
std::wstring Fixture(const std::wstring& name);

using winetest::PlayersOf;

// The first window inside host, at any depth, of another process than ours;
// found by our own walk, not by the product's search.
HWND ForeignChildOf(HWND host, DWORD* owner = nullptr);

// Where playback stands, read from a frame of the clock fixture: the player
// saves the frame it shows next when it gets the character 's' (its
// screenshot filter), into the folder it runs in. False, and why, when no
// frame came.
bool ReadPlayPosition(HWND playerWindow, const std::wstring& folder, double& seconds, std::string* why = nullptr);

}  // namespace lumivo::realplayer
