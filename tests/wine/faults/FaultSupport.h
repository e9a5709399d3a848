// What the fault, endurance and process suites share: a live main window,
// the stand-in's log, and what this process holds.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlayForms.h"
#include "PlayerProcesses.h"

namespace lumivo::faults {

// Kernel handles this process holds now; 0 when the system cannot tell.
DWORD HandleCount();
// Bytes of private memory this process has committed (PrivateUsage).
size_t PrivateBytes();

// Polls the stand-in's log until a line begins with `prefix`.
bool WaitForLogLine(const std::wstring& log, const std::string& prefix, uint32_t timeout_ms = 10000);
size_t CountLogLines(const std::wstring& log, const std::string& prefix);

// Polls until no mplayer.exe that we started runs any more.
bool WaitNoOwnPlayers(uint32_t timeout_ms = 10000);

using winetest::PlayersOf;

// A visible top-level window of that process and class; none if it has none.
HWND FindWindowOf(DWORD pid, const wchar_t* className);

// Deletes a folder and all in it, names of any length included (the C++
// library's remove_all stops at MAX_PATH here).
void RemoveTree(const std::wstring& dir);

std::wstring CaptionOf(HWND hwnd);
std::wstring IdleCaption();

// Ends every mplayer.exe this process started once `ms` have passed, unless
// it is gone first: a call that would wait on a stuck player for ever then
// returns, and the test fails instead of hanging. A plain system thread:
// it gives back every handle it took before its destructor returns, which
// std::thread here does not always do (the handle counts would see it).
class PlayerWatchdog {
 public:
  explicit PlayerWatchdog(uint32_t ms);
  ~PlayerWatchdog();
  PlayerWatchdog(const PlayerWatchdog&) = delete;
  PlayerWatchdog& operator=(const PlayerWatchdog&) = delete;

  bool Fired() const { return fired_; }

 private:
  static DWORD WINAPI Watch(void* self);

  uint32_t ms_;
  HANDLE stop_;
  std::atomic<bool> fired_{false};
  HANDLE thread_;
};

// A main window made and shown as the program makes it, on this thread.
// Destroyed with the object unless the user already closed it.
class LiveForm {
 public:
  LiveForm();
  ~LiveForm();
  LiveForm(const LiveForm&) = delete;
  LiveForm& operator=(const LiveForm&) = delete;

  TPlayForm& Form() { return *form_; }
  // The window as it was made; IsWindow tells whether it still exists.
  HWND Hwnd() const { return hwnd_; }

 private:
  std::unique_ptr<TPlayForm> form_;
  HWND hwnd_ = nullptr;
};

}  // namespace lumivo::faults
