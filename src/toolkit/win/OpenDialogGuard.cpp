/*
 * Puts a check in front of the open dialog's OK under Wine. GuardAgainstLongNames sets Hook, which
 * waits until the dialog is ready and then swaps its window procedure for GuardedProc. The
 * original procedure is kept in a window property until the window is destroyed, so messages that
 * pass the check still reach it.
 */
#include "OpenDialogGuard.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace tk {

namespace {

constexpr wchar_t kOriginalProc[] = L"LumivoOpenDialogProc";
constexpr int kFileNameCombo = 0x47C;  // cmb13, where the name is typed

bool RunsOnWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool IsAbsolute(const std::wstring& name) {
  return (name.size() > 1 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
}

// The name as the dialog would make it whole: the folder shown, then what
// was typed.
bool NameTooLong(HWND dialog) {
  std::vector<wchar_t> text(32768);
  const int length = GetDlgItemTextW(dialog, kFileNameCombo, text.data(), static_cast<int>(text.size()));
  if (length <= 0) return false;
  size_t whole = static_cast<size_t>(length);
  if (!IsAbsolute(std::wstring(text.data(), whole))) {
    // With no buffer the dialog returns the length it needs, null included, which covers the
    // joining backslash: C:\Music gives 9, so 251 typed characters make 260, which is refused.
    const LRESULT folder = SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
    if (folder > 0) whole += static_cast<size_t>(folder);
  }
  return whole >= MAX_PATH;
}

LRESULT CALLBACK GuardedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(dialog, kOriginalProc));
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK && NameTooLong(dialog)) {
    MessageBoxW(dialog, L"The file name is too long.", L"Open", MB_OK | MB_ICONWARNING);
    // Not passed on, so the dialog stays open.
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(dialog, kOriginalProc);
  }
  return CallWindowProcW(original, dialog, message, wparam, lparam);
}

UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM, LPARAM lparam) {
  if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lparam)->code != CDN_INITDONE) return 0;
  // The hook's window is a child of the dialog proper, which takes the OK.
  HWND dialog = GetParent(child);
  // A second pass would store GuardedProc as its own original and recurse without end.
  if (!dialog || GetPropW(dialog, kOriginalProc)) return 0;
  const LONG_PTR original = GetWindowLongPtrW(dialog, GWLP_WNDPROC);
  // Stored before the swap, since GuardedProc needs it from its first message.
  SetPropW(dialog, kOriginalProc, reinterpret_cast<HANDLE>(original));
  SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardedProc));
  return 0;
}

}  // namespace

void GuardAgainstLongNames(OPENFILENAMEW& dialog) {
  if (!RunsOnWine()) return;
  dialog.Flags |= OFN_ENABLEHOOK;
  dialog.lpfnHook = &Hook;
}

}  // namespace tk
