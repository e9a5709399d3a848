/*
 * Finds a window by its process id. Both searches pass a TWindowSearch through LPARAM to one
 * callback, which records the first match and stops the enumeration; with no match, FoundWindow
 * stays null.
 */
#include "PlayerWindows.h"

#include <windows.h>

#include <string>

#include "Keys.h"

namespace lumivo {
namespace {

bool IsImeWindow(HWND window) {
  wchar_t name[64];
  const int length = GetClassNameW(window, name, 64);
  // When the class name cannot be read, length is 0 and the window counts as an ordinary one.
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

}  // namespace

NativeWindow FindProcessWindow(uint32_t processId) {
  if (processId == 0) return nullptr;
  TWindowSearch search;
  search.ProcessId = processId;
  // The return value is no test of success: it is also FALSE when the callback stops at a match.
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
  // A null host skips straight to the top-level search.
  if (NativeWindow child = FindProcessChildWindow(host, processId)) return child;
  return FindProcessWindow(processId);
}

}  // namespace lumivo
