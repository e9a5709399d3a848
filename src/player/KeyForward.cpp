#include "KeyForward.h"

#include <windows.h>

#include "Keys.h"
#include "PlayerState.h"

namespace lumivo {
namespace {

BOOL CALLBACK EnumWindowsForProcess(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->ProcessId) {
    search->FoundWindow = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

NativeWindow FindProcessWindow(uint32_t processId) {
  if (processId == 0) return nullptr;
  TWindowSearch search;
  search.ProcessId = processId;
  EnumWindows(EnumWindowsForProcess, reinterpret_cast<LPARAM>(&search));
  return search.FoundWindow;
}

void SendKeyToPlayer(uint16_t keyCode) {
  if (!PlayerWindow) PlayerWindow = FindProcessWindow(PlayerProcessInfo.dwProcessId);
  if (!PlayerWindow) return;
  const auto scanByte = static_cast<uint8_t>(OemKeyScan(keyCode) & 0xFF);
  const LPARAM lparam = static_cast<LPARAM>(ForwardedKeyLParam(scanByte));
  const WPARAM wparam = keyCode;
  SendMessageW(PlayerWindow, WM_KEYDOWN, wparam, lparam);
  SendMessageW(PlayerWindow, WM_CHAR, wparam, lparam);
  SendMessageW(PlayerWindow, WM_KEYUP, wparam, lparam | static_cast<LPARAM>(0xC0000000u));
}

}  // namespace lumivo
