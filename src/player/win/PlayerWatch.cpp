#include "PlayerWatch.h"

#include <windows.h>

#include <utility>

#include "PlayerState.h"

namespace lumivo {

namespace {

constexpr UINT kHeardMessage = WM_APP + 7;

struct Watch {
  std::function<void()> heard;
  // Message-only: it takes the reader's posts on the window's thread,
  // modal loops included.
  HWND window = nullptr;
  bool watching = false;
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kHeardMessage) return DefWindowProcW(window, message, wparam, lparam);
  Watch& watch = TheWatch();
  if (!watch.watching) return 0;
  PipeReader& reader = PlayerSlaveChannel.Pipes().Reader();
  reader.Woken();
  // A copy: the call may end the player and with it this watch.
  std::function<void()> heard = watch.heard;
  if (heard) heard();
  // A drain is bounded: what it left wakes us again, after the messages
  // already waiting.
  if (watch.watching) reader.WakeWith(window, kHeardMessage);
  return 0;
}

HWND WatchWindow() {
  Watch& watch = TheWatch();
  if (watch.window) return watch.window;
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = &WatchProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"LumivoPlayerWatch";
  RegisterClassExW(&type);
  watch.window = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                                 nullptr);
  return watch.window;
}

}  // namespace

bool WatchPlayer(std::function<void()> heard) {
  UnwatchPlayer();
  PipeReader& reader = PlayerSlaveChannel.Pipes().Reader();
  const HWND window = WatchWindow();
  if (!PlayerProcess || !reader.Running() || !window || !heard) return false;
  Watch& watch = TheWatch();
  watch.heard = std::move(heard);
  watch.watching = true;
  reader.WakeWith(window, kHeardMessage);
  return true;
}

void UnwatchPlayer() {
  Watch& watch = TheWatch();
  watch.watching = false;
  watch.heard = nullptr;
  // A post already on its way finds nothing to do.
  PlayerSlaveChannel.Pipes().Reader().WakeWith(nullptr, 0);
}

}  // namespace lumivo
