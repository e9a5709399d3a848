// One Lumivo per session on Windows: a named mutex in the session's own
// namespace says whether a first start runs; a later start finds the first
// one's hand-over window and gives it the file's full name in WM_COPYDATA.
#include <windows.h>

#include <deque>
#include <string>

#include "Application.h"
#include "Form.h"
#include "KernelHandle.h"

namespace tk {

namespace {

// Both ends of a hand-over are windows of this class: the first start's
// receiver, and the window a later start sends from.
constexpr wchar_t kHandOverClass[] = L"LumivoHandOver";
// WM_COPYDATA's tag for "open this file".
constexpr ULONG_PTR kOpenFileTag = 0x4C4D5646;  // "LMVF"
// A Windows path is at most 32767 characters long.
constexpr DWORD kMaxNameBytes = 32767 * sizeof(wchar_t);
// Run from our own loop: the sender waits for WM_COPYDATA's answer only.
constexpr UINT kRunHandOver = WM_APP + 1;
// How long a later start looks for the first one's window, which appears
// just after the first start took the mutex.
constexpr DWORD kFindWindowMs = 5000;
constexpr DWORD kSendTimeoutMs = 5000;

KernelHandle& InstanceMutex() {
  static KernelHandle mutex;
  return mutex;
}

std::deque<std::wstring>& Waiting() {
  static std::deque<std::wstring> files;
  return files;
}

bool IsHandOverWindow(HWND window) {
  wchar_t name[64] = {};
  return window && IsWindow(window) && GetClassNameW(window, name, 64) > 0 && lstrcmpW(name, kHandOverClass) == 0;
}

// The file named in a hand-over, when the message is one: from a window of
// our class, tagged, a whole number of characters, not too long, one name.
bool ReadHandOver(WPARAM wparam, LPARAM lparam, std::wstring& file) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != kOpenFileTag || !IsHandOverWindow(reinterpret_cast<HWND>(wparam))) return false;
  if (data->cbData % sizeof(wchar_t) != 0 || data->cbData > kMaxNameBytes) return false;
  if (data->cbData > 0 && !data->lpData) return false;
  file.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
  return file.find(L'\0') == std::wstring::npos;
}

LRESULT CALLBACK HandOverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    std::wstring file;
    if (!ReadHandOver(wparam, lparam, file)) return FALSE;
    Waiting().push_back(file);
    PostMessageW(window, kRunHandOver, 0, 0);
    return TRUE;
  }
  if (message == kRunHandOver) {
    if (Waiting().empty()) return 0;
    const std::wstring file = Waiting().front();
    Waiting().pop_front();
    Application& app = TheApplication();
    if (app.MainForm() && app.MainForm()->Handle() && IsIconic(static_cast<HWND>(app.MainForm()->Handle()))) {
      ShowWindow(static_cast<HWND>(app.MainForm()->Handle()), SW_RESTORE);
    }
    app.HandOverReached(file);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeHandOverWindow() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &HandOverProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kHandOverClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  // Message-only: never shown, never in anyone's list of windows.
  return CreateWindowExW(0, kHandOverClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

HWND FindFirst() {
  const DWORD until = GetTickCount() + kFindWindowMs;
  for (;;) {
    if (HWND found = FindWindowExW(HWND_MESSAGE, nullptr, kHandOverClass, nullptr)) return found;
    if (static_cast<LONG>(GetTickCount() - until) >= 0) return nullptr;
    Sleep(50);
  }
}

}  // namespace

bool Application::HandOverToFirst(const std::wstring& name, const std::wstring& file) {
  if (InstanceMutex()) return false;
  // "Local\": this session's namespace, so one Lumivo per session.
  const std::wstring mutexName = L"Local\\" + name;
  InstanceMutex().Reset(CreateMutexW(nullptr, FALSE, mutexName.c_str()));
  if (!InstanceMutex()) return false;
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    MakeHandOverWindow();
    return false;
  }
  const HWND first = FindFirst();
  const HWND own = first ? MakeHandOverWindow() : nullptr;
  // No first one to be found: a window of our own, which later starts find.
  if (!first || !own) {
    if (!own) MakeHandOverWindow();
    return false;
  }
  DWORD firstProcess = 0;
  GetWindowThreadProcessId(first, &firstProcess);
  // We were started by the user: the first may come to the front.
  AllowSetForegroundWindow(firstProcess);
  COPYDATASTRUCT data = {};
  data.dwData = kOpenFileTag;
  data.cbData = static_cast<DWORD>(file.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(file.data());
  DWORD_PTR taken = FALSE;
  const bool sent = SendMessageTimeoutW(first, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                                        reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                        kSendTimeoutMs, &taken) != 0;
  DestroyWindow(own);
  if (sent && taken == TRUE) return true;
  // A first one that does not answer: a window of our own.
  MakeHandOverWindow();
  return false;
}

}  // namespace tk
