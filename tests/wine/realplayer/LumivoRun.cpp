/*
 * Drives a Lumivo process from outside: finds its windows by process id and class, sends them
 * messages as input, and polls for the window a player puts into the video area. Start must
 * succeed first, because the later steps rely on the process id and main window it stores. Each
 * wait has a time limit and reports failure by its return value.
 */
#include "LumivoRun.h"

#include "Pump.h"
#include "RealPlayer.h"
#include "WindowRects.h"

namespace lumivo::realplayer {

namespace {

struct TopWindowSearch {
  DWORD pid;
  const wchar_t* className;
  HWND found;
};

// A named CALLBACK, not a lambda: on 32-bit Windows the system calls it stdcall.
BOOL CALLBACK NoteTopWindow(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<TopWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (owner != s->pid || !IsWindowVisible(window) || wcscmp(name, s->className) != 0) return TRUE;
  s->found = window;
  return FALSE;
}

}  // namespace

HWND TopWindowOf(DWORD pid, const wchar_t* className) {
  TopWindowSearch search = {pid, className, nullptr};
  // The return value is no help: it is FALSE also when the callback stops at a match, so the
  // result is read from the struct.
  EnumWindows(NoteTopWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

LumivoRun::~LumivoRun() {
  if (!info_.hProcess) return;
  // The process handle is still open, which keeps the id from being reused, so the lookup is by
  // the right id even if Lumivo has already exited.
  for (DWORD pid : PlayersOf(info_.dwProcessId)) {
    if (HANDLE player = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
      TerminateProcess(player, 1);
      CloseHandle(player);
    }
  }
  TerminateProcess(info_.hProcess, 1);
  WaitForSingleObject(info_.hProcess, 5000);
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
}

bool LumivoRun::Start(const std::wstring& exe, uint32_t timeoutMs) {
  const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\') + 1);
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info_)) {
    return false;
  }
  // On a timeout main_ is null but info_ stays filled, so the destructor still ends the process.
  return winetest::PumpUntil([&] { return (main_ = TopWindowOf(info_.dwProcessId, L"LumivoForm")) != nullptr; },
                             timeoutMs);
}

bool LumivoRun::OpenThroughTheDialog(const std::wstring& file, uint32_t timeoutMs) {
  // Both values carry repeat count 1 and scan code 0x19; the release adds bits 30 and 31, for a
  // key that was down and is going up.
  PostMessageW(main_, WM_KEYDOWN, 'P', 0x00190001);
  PostMessageW(main_, WM_KEYUP, 'P', static_cast<LPARAM>(0xC0190001u));
  HWND dialog = nullptr, name = nullptr;
  const bool shown = winetest::PumpUntil(
      [&] {
        dialog = TopWindowOf(info_.dwProcessId, L"#32770");
        if (dialog) name = GetDlgItem(dialog, 0x47c);           // cmb13
        if (dialog && !name) name = GetDlgItem(dialog, 0x480);  // edt1
        return name != nullptr;
      },
      timeoutMs);
  if (!shown) return false;
  winetest::PumpMessages(100);  // let the dialog finish its own set-up, as a person would
  DWORD_PTR result = 0;
  // SetWindowText cannot fill a control in another process, but WM_SETTEXT can; the timeout keeps
  // a hung Lumivo from blocking the caller.
  if (!SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()), SMTO_ABORTIFHUNG, 5000,
                           &result)) {
    return false;
  }
  // Posted, so the call does not wait while Lumivo opens the file; true means the press was
  // queued, not that the file opened.
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK))) != 0;
}

HWND LumivoRun::WaitForPlayerWindow(DWORD& playerId, uint32_t timeoutMs) {
  HWND found = nullptr;
  // Seen from here Lumivo's own child windows are foreign too: the player's
  // lies inside the video area and belongs to another process than Lumivo.
  const bool ready = winetest::PumpUntil(
      [&] {
        playerId = 0;
        const HWND videoArea = winetest::VideoAreaOf(main_);
        found = videoArea ? ForeignChildOf(videoArea, &playerId) : nullptr;
        return found != nullptr && playerId != info_.dwProcessId && IsWindowVisible(found);
      },
      timeoutMs);
  return ready ? found : nullptr;
}

}  // namespace lumivo::realplayer
