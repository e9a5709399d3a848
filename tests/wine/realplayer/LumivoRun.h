// lumivo.exe run as a process of its own and driven from outside, as a
// user drives it: its main window, the open dialog, the player it starts.
#pragma once
#include <windows.h>

#include <string>

namespace lumivo::realplayer {

class LumivoRun {
 public:
  LumivoRun() = default;
  // Ends whatever is left of the run: Lumivo and any player it started.
  ~LumivoRun();
  LumivoRun(const LumivoRun&) = delete;
  LumivoRun& operator=(const LumivoRun&) = delete;

  // Starts exe in its own folder and waits for its main window.
  bool Start(const std::wstring& exe, uint32_t timeoutMs);
  // P while idle brings up the open dialog; the name goes in, Open is pressed.
  bool OpenThroughTheDialog(const std::wstring& file, uint32_t timeoutMs);
  // The player's window inside the main window, and its process id.
  HWND WaitForPlayerWindow(DWORD& playerId, uint32_t timeoutMs);

  HANDLE Process() const { return info_.hProcess; }
  DWORD ProcessId() const { return info_.dwProcessId; }
  HWND MainWindow() const { return main_; }

 private:
  PROCESS_INFORMATION info_ = {};
  HWND main_ = nullptr;
};

// A visible top-level window of that process and class.
HWND TopWindowOf(DWORD pid, const wchar_t* className);

}  // namespace lumivo::realplayer
