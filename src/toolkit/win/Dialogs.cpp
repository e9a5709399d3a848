/*
 * Shows the system's open dialog, message boxes and the error dialog. Execute gathers its settings
 * into one OPENFILENAMEW whose pointers refer to data that must live until the call returns, and
 * it changes FileName only after the user accepts. The open dialog and the task dialog are looked
 * up by name at run time. When the lookup fails, Execute returns false and the error text goes to
 * ShowAlertBox instead.
 */
#include "Dialogs.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "AlertBox.h"
#include "Application.h"
#include "DialogFilter.h"
#include "Form.h"
#include "OpenDialogGuard.h"

namespace tk {

namespace {

// Counts the terminating null, so a path in the buffer has at most 32767 characters.
constexpr size_t kFileBufferChars = 32768;

// Joins the non-empty pieces between semicolons again: "*.avi;;*.mkv;" becomes "*.avi;*.mkv". Text
// of nothing but semicolons gives an empty string.
std::wstring CleanPatterns(const std::wstring& patterns) {
  std::wstring clean;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(L';', start);
    if (end == std::wstring::npos) end = patterns.size();
    if (end > start) {
      if (!clean.empty()) clean += L';';
      clean.append(patterns, start, end - start);
    }
    // After the last piece, end is the size, so start passes it and the loop stops.
    start = end + 1;
  }
  return clean;
}

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Looked up at run time so that a system without common controls 6 still
// starts the program; the box then falls back to MessageBoxW.
TaskDialogIndirectFn FindTaskDialog() {
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  // The handle is not released: the function pointer handed back is only good while the library
  // stays loaded.
  if (!comctl) comctl = LoadLibraryW(L"comctl32.dll");
  if (!comctl) return nullptr;
  FARPROC proc = GetProcAddress(comctl, "TaskDialogIndirect");
  return reinterpret_cast<TaskDialogIndirectFn>(reinterpret_cast<void*>(proc));
}

using GetOpenFileNameFn = BOOL(WINAPI*)(OPENFILENAMEW*);

// Loaded at the first Open: the dialog library and all it loads in turn cost
// start-up time and 2.6 MiB of memory that a window without a file never needs.
GetOpenFileNameFn FindOpenFileDialog() {
  HMODULE comdlg = GetModuleHandleW(L"comdlg32.dll");
  if (!comdlg) comdlg = LoadLibraryW(L"comdlg32.dll");
  if (!comdlg) return nullptr;
  FARPROC proc = GetProcAddress(comdlg, "GetOpenFileNameW");
  return reinterpret_cast<GetOpenFileNameFn>(reinterpret_cast<void*>(proc));
}

}  // namespace

// Parts alternate between description and pattern, and only the patterns are cleaned.
// "Video|*.avi;" is read as "Video" and "*.avi;" and comes out as "Video\0*.avi\0\0".
std::wstring NativeFilter(const std::wstring& filter) {
  if (filter.empty()) return std::wstring();
  std::wstring native;
  size_t start = 0;
  bool pattern = false;
  while (start <= filter.size()) {
    size_t end = filter.find(L'|', start);
    if (end == std::wstring::npos) end = filter.size();
    const std::wstring part = filter.substr(start, end - start);
    native += pattern ? CleanPatterns(part) : part;
    native += L'\0';
    pattern = !pattern;
    start = end + 1;
  }
  // The second null in a row marks the end of the list for the dialog.
  native += L'\0';
  return native;
}

// False means cancelled or failed alike; FileName then keeps its old value.
bool OpenDialog::Execute(NativeWindow owner) {
  std::vector<wchar_t> file(kFileBufferChars, L'\0');
  // copy writes no terminator. The buffer starts zeroed and its last element is left out, so the
  // text ends properly even when a long name is cut.
  FileName.copy(file.data(), file.size() - 1);
  const std::wstring filter = NativeFilter(Filter);
  std::wstring extension = DefaultExt;
  // The dialog wants the extension without its dot: ".avi" is passed as "avi".
  if (!extension.empty() && extension[0] == L'.') extension.erase(0, 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  // Modal to the active window when no owner is given.
  dialog.hwndOwner = owner ? owner : GetActiveWindow();
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  // The index counts from 1, so this selects the first filter pair.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (FileMustExist) dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  GuardAgainstLongNames(dialog);
  const GetOpenFileNameFn get_open_file_name = FindOpenFileDialog();
  if (!get_open_file_name || !get_open_file_name(&dialog)) return false;
  // Multiple selection is not enabled, so the buffer holds a single path that ends at the first
  // null.
  FileName = file.data();
  return true;
}

// Any icon other than Error is shown as information.
void ShowMessageBox(NativeWindow owner, const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  const UINT type = MB_OK | (icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION);
  ShowAlertBox(owner, text.c_str(), caption.c_str(), type);
}

void ShowErrorDialog(const std::wstring& text) {
  HWND parent = GetActiveWindow();
  if (!parent && TheApplication().MainForm()) parent = TheApplication().MainForm()->Handle();
  const std::wstring& title = TheApplication().Title();

  if (TaskDialogIndirectFn task_dialog = FindTaskDialog()) {
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = parent;
    // Lets Esc and the title bar's close button end a box that has no Cancel button.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    int button = 0;
    // A call that fails falls through to the plain box, so the message still appears.
    if (SUCCEEDED(task_dialog(&config, &button, nullptr, nullptr))) return;
  }
  ShowAlertBox(parent, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace tk
