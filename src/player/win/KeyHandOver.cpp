#include "KeyHandOver.h"

#include <windows.h>

#include <string>
#include <vector>

#include "Keys.h"
#include "PlayerState.h"
#include "PlayerWindows.h"

namespace lumivo {
namespace {

bool IsImeWindow(HWND window) {
  wchar_t name[64];
  const int length = GetClassNameW(window, name, 64);
  return length > 0 && IsImeWindowClass(std::wstring(name, static_cast<size_t>(length)));
}

// Input-method windows are skipped: they belong to every GUI process, often
// come first, and swallow the keys.
BOOL CALLBACK EnumWindowsForProcess(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->ProcessId || IsImeWindow(window)) return TRUE;
  search->FoundWindow = window;
  return FALSE;
}

bool BelongsTo(HWND window, uint32_t processId) {
  DWORD owner = 0;
  return IsWindow(window) && GetWindowThreadProcessId(window, &owner) != 0 && owner == processId;
}

}  // namespace

NativeWindow FindProcessWindow(uint32_t processId) {
  if (processId == 0) return nullptr;
  TWindowSearch search;
  search.ProcessId = processId;
  EnumWindows(EnumWindowsForProcess, reinterpret_cast<LPARAM>(&search));
  return search.FoundWindow;
}

NativeWindow FindProcessChildWindow(NativeWindow host, uint32_t processId) {
  if (processId == 0 || host == nullptr) return nullptr;
  TWindowSearch search;
  search.ProcessId = processId;
  EnumChildWindows(host, EnumWindowsForProcess, reinterpret_cast<LPARAM>(&search));
  return search.FoundWindow;
}

NativeWindow FindPlayerWindow(NativeWindow host, uint32_t processId) {
  if (NativeWindow child = FindProcessChildWindow(host, processId)) return child;
  return FindProcessWindow(processId);
}

namespace {

// Posted, not sent: a player busy starting its video output looks at its
// messages only seconds later, and a sent key that waits out a time limit
// is a lost key. Posted messages wait in its queue, in order.
bool PostKey(HWND window, uint16_t keyCode) {
  const auto scanByte = static_cast<uint8_t>(OemKeyScan(keyCode) & 0xFF);
  const LPARAM lparam = static_cast<LPARAM>(ForwardedKeyLParam(scanByte));
  const WPARAM wparam = keyCode;
  return PostMessageW(window, WM_KEYDOWN, wparam, lparam) && PostMessageW(window, WM_CHAR, wparam, lparam) &&
         PostMessageW(window, WM_KEYUP, wparam, lparam | static_cast<LPARAM>(0xC0000000u));
}

}  // namespace

bool PlayerTakesKeys() {
  const uint32_t processId = PlayerProcessInfo.dwProcessId;
  // A kept window that has gone (the player replaced or closed it) would
  // swallow every later key of the playback.
  if (PlayerWindow && !BelongsTo(PlayerWindow, processId)) PlayerWindow = nullptr;
  if (!PlayerWindow) PlayerWindow = FindPlayerWindow(PlayerHostWindow, processId);
  return PlayerWindow != nullptr;
}

bool HandKeyToPlayer(uint16_t keyCode) { return PostKey(PlayerWindow, keyCode); }

}  // namespace lumivo
