// Helpers for tests that drive the stand-in player program.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Pump.h"
#include "StandInFiles.h"
#include "TempDir.h"

namespace lumivo::testing {

using winetest::BinDir;
using winetest::PumpUntil;
using winetest::TempDir;
using winetest::WriteFileBytes;
using winetest::WriteScript;

// Directory of a temp folder, with its trailing backslash.
inline std::wstring DirOf(const TempDir& temp) { return temp.Path() + L"\\"; }

// The log lines of the stand-in, read afresh each call.
std::vector<std::string> ReadLines(const std::wstring& path);
// What the player was given for our keys: the commands P, Right and Left
// stand for ("slave pause", "slave seek 10 0", "slave seek -10 0"), and any
// key message to its window ("key ...").
std::vector<std::string> KeyLines(const std::wstring& path);

// Sets an environment variable for this process and its children, and puts
// the old value back when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const wchar_t* name, const std::wstring& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::wstring name_;
  std::wstring old_;
  bool had_old_ = false;
};

// Number of running processes whose image is mplayer.exe and whose parent is us.
int CountOwnPlayerProcesses();

// UTF-16 to UTF-8 for comparing with log text.
std::string Narrow(const std::wstring& text);

}  // namespace lumivo::testing
