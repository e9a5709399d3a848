// What the fault, endurance and process suites share: a live main window,
// the stand-in's log, and what this process holds.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PlayForms.h"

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

// Deletes a folder and all in it, names of any length included (the C++
// library's remove_all stops at MAX_PATH here).
void RemoveTree(const std::wstring& dir);

std::wstring CaptionOf(HWND hwnd);
std::wstring IdleCaption();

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
