// What the shell and the system hand the form: dropped files, app commands
// (media keys), and requests to darken the screen.
#include <windows.h>
#include <shellapi.h>

#include "Form.h"
#include "MediaKeys.h"
#include "ScreenSleep.h"

namespace tk {

namespace {

constexpr UINT kCopyGlobalData = 0x0049;  // WM_COPYGLOBALDATA: carries a drop's names
constexpr DWORD kFilterAllow = 1;         // MSGFLT_ALLOW, and MSGFLT_ADD of the older call

// An Explorer running with less privilege than we do (we run elevated, or
// it runs at low integrity) may send a drop's messages only when we let it.
// Windows 7 lets one window say so; Vista only the whole process; before
// Vista there is no such filter.
void AllowDropsFromLessPrivilege(HWND hwnd) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return;
  using PerWindow = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  using PerProcess = BOOL(WINAPI*)(UINT, DWORD);
  const UINT messages[] = {WM_DROPFILES, WM_COPYDATA, kCopyGlobalData};
  if (FARPROC proc = GetProcAddress(user32, "ChangeWindowMessageFilterEx")) {
    const auto allow = reinterpret_cast<PerWindow>(reinterpret_cast<void*>(proc));
    for (UINT message : messages) allow(hwnd, message, kFilterAllow, nullptr);
  } else if (FARPROC proc = GetProcAddress(user32, "ChangeWindowMessageFilter")) {
    const auto allow = reinterpret_cast<PerProcess>(reinterpret_cast<void*>(proc));
    for (UINT message : messages) allow(message, kFilterAllow);
  }
}

using DragQueryFileFn = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
using DragFinishFn = void(WINAPI*)(HDROP);

struct DropFunctions {
  DragQueryFileFn query = nullptr;
  DragFinishFn finish = nullptr;
};

// Loaded at the first drop: the shell library costs start-up time and memory
// that a window nothing is dropped on never needs.
DropFunctions FindDropFunctions() {
  DropFunctions found;
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  if (!shell) shell = LoadLibraryW(L"shell32.dll");
  if (!shell) return found;
  found.query = reinterpret_cast<DragQueryFileFn>(reinterpret_cast<void*>(GetProcAddress(shell, "DragQueryFileW")));
  found.finish = reinterpret_cast<DragFinishFn>(reinterpret_cast<void*>(GetProcAddress(shell, "DragFinish")));
  return found;
}

std::vector<std::wstring> DroppedNames(HDROP drop, DragQueryFileFn query) {
  std::vector<std::wstring> names;
  if (!query) return names;
  const UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = query(drop, i, nullptr, 0);
    if (length == 0) continue;
    std::wstring name(static_cast<size_t>(length) + 1, L'\0');
    name.resize(query(drop, i, &name[0], length + 1));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// What DragAcceptFiles does, without loading the shell library for it.
void SetAcceptFilesStyle(HWND hwnd, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                    on ? style | WS_EX_ACCEPTFILES : style & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES));
}

}  // namespace

void Form::SetAcceptFiles(bool on) {
  if (on == accept_files_) return;
  accept_files_ = on;
  if (!hwnd_) return;
  if (on) {
    ApplyAcceptFiles();
  } else {
    SetAcceptFilesStyle(hwnd_, false);
  }
}

void Form::ApplyAcceptFiles() {
  if (!accept_files_ || !hwnd_) return;
  SetAcceptFilesStyle(hwnd_, true);
  AllowDropsFromLessPrivilege(hwnd_);
}

void Form::OnDrop(uintptr_t drop) {
  HDROP handle = reinterpret_cast<HDROP>(drop);
  static const DropFunctions shell = FindDropFunctions();
  const std::vector<std::wstring> names = DroppedNames(handle, shell.query);
  // Freed before the handler runs: the open it starts may show modal boxes.
  // A drop's names are global memory, which DragFinish frees.
  if (shell.finish) {
    shell.finish(handle);
  } else {
    GlobalFree(reinterpret_cast<HGLOBAL>(handle));
  }
  if (!accept_files_ || events_muted_ || !OnDropFiles || names.empty()) return;
  OnDropFiles(this, names);
}

bool Form::SamePress(uint16_t command, bool byKey) {
  // Wine gives a pressed media key both as its app command and as the key
  // itself: one press, one Play/Pause. Windows gives only one of them.
  constexpr uint32_t kSamePressMs = 1000;
  const auto now = static_cast<uint32_t>(GetMessageTime());
  const bool same = key_command_ == command && key_command_by_key_ != byKey && now - key_command_at_ < kSamePressMs;
  key_command_ = same ? 0 : command;
  key_command_at_ = now;
  key_command_by_key_ = byKey;
  return same;
}

bool Form::OnAppCommandMessage(intptr_t lparam) {
  const auto command = static_cast<uint16_t>(GET_APPCOMMAND_LPARAM(lparam));
  if (GET_DEVICE_LPARAM(lparam) == FAPPCOMMAND_KEY && lumivo::MediaCommandOf(command) != lumivo::MediaCommand::None &&
      SamePress(command, false)) {
    return true;
  }
  return RaiseAppCommand(command);
}

bool Form::RaiseAppCommand(uint16_t command) {
  if (events_muted_ || !OnAppCommand) return false;
  return OnAppCommand(this, command);
}

bool Form::RefusesSysCommand(uintptr_t command, intptr_t lparam) const {
  return screen_sleep_refused_ && lumivo::IsScreenSleepRequest(static_cast<uint32_t>(command), lparam);
}

}  // namespace tk
