#include "KeyForward.h"

#include <windows.h>

#include <string>

#include "Keys.h"
#include "PlayerState.h"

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

void SendKeyToPlayer(uint16_t keyCode) {
  const uint32_t processId = PlayerProcessInfo.dwProcessId;
  // A kept window that has gone (the player replaced or closed it) would
  // swallow every later key of the playback.
  if (PlayerWindow && !BelongsTo(PlayerWindow, processId)) PlayerWindow = nullptr;
  if (!PlayerWindow) PlayerWindow = FindPlayerWindow(PlayerHostWindow, processId);
  if (!PlayerWindow) return;
  const auto scanByte = static_cast<uint8_t>(OemKeyScan(keyCode) & 0xFF);
  const LPARAM lparam = static_cast<LPARAM>(ForwardedKeyLParam(scanByte));
  const WPARAM wparam = keyCode;
  // Each message waits for the player to handle it, but never for a player
  // that has stopped looking at its messages: then the rest of the key goes.
  const struct {
    UINT message;
    LPARAM lparam;
  } strokes[] = {{WM_KEYDOWN, lparam}, {WM_CHAR, lparam}, {WM_KEYUP, lparam | static_cast<LPARAM>(0xC0000000u)}};
  for (const auto& stroke : strokes) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(PlayerWindow, stroke.message, wparam, stroke.lparam, SMTO_ABORTIFHUNG,
                             kKeyMessageTimeLimitMs, &result)) {
      return;
    }
  }
}

}  // namespace lumivo
