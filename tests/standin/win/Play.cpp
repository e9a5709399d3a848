#include "Play.h"

#include <windows.h>

#include <string>

#include "Painter.h"
#include "ScriptFile.h"

namespace standin {

namespace {

constexpr wchar_t kClassName[] = L"LumivoStandInPlayer";
constexpr wchar_t kTitle[] = L"Lumivo test stand-in";
constexpr DWORD kFrameMs = 100;
constexpr ULONGLONG kNever = ~0ULL;

struct Player {
  const StandinLog* log = nullptr;
  HWND target = nullptr;
  std::wstring fileName;
  PlayState state;
  bool drawn = false;
};

void Paint(Player& player) {
  if (PaintTarget(player.target, player.fileName, player.state) && !player.drawn) {
    player.drawn = true;
    player.log->Line("drawn " + std::to_string(reinterpret_cast<uintptr_t>(player.target)));
  }
}

LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* player = reinterpret_cast<Player*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (player == nullptr) return DefWindowProcW(window, message, wParam, lParam);

  const std::string keyLine = KeyLogLine(message, wParam, static_cast<uint64_t>(lParam));
  if (!keyLine.empty()) {
    player->log->Line(keyLine);
    if (player->state.OnKey(message, wParam)) {
      player->log->Line(StateLogLine(static_cast<uint32_t>(wParam), player->state));
      Paint(*player);
    }
    // System keys keep their default handling (Alt+F4 closes).
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) return DefWindowProcW(window, message, wParam, lParam);
    return 0;
  }
  if (message == WM_CLOSE) {
    player->log->Line("exit 0 close");
    DestroyWindow(window);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePlayerWindow(Player& player) {
  static ATOM atom = 0;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (atom == 0) {
    WNDCLASSEXW type = {};
    type.cbSize = sizeof type;
    type.lpfnWndProc = PlayerWindowProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kClassName;
    atom = RegisterClassExW(&type);
    if (atom == 0) return nullptr;
  }
  // Never shown, so it never takes the focus from the front-end.
  return CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240,
                         nullptr, nullptr, instance, &player);
}

std::wstring BaseName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

int RunPlay(const Invocation& call, const StandinLog& log) {
  Script script;
  std::string error;
  if (LoadMediaKind(call.media, script, error) == MediaKind::kBadScript) {
    log.Line("error Lumivo stand-in script: " + error);
    log.Line("exit 2");
    return 2;
  }
  const PlayPlan& plan = script.play;
  if (plan.crash) {
    log.Line("exit 3 crash");
    return 3;
  }

  Player player;
  player.log = &log;
  player.target = reinterpret_cast<HWND>(static_cast<uintptr_t>(call.targetWindow));
  player.fileName = BaseName(call.media);

  const ULONGLONG start = GetTickCount64();
  ULONGLONG createAt = plan.noWindow ? kNever : start + plan.windowDelayMs;
  ULONGLONG destroyAt = kNever;
  ULONGLONG last = start;
  HWND own = nullptr;
  if (plan.noWindow) log.Line("nowindow");

  for (;;) {
    const ULONGLONG now = GetTickCount64();
    // Nobody is left to watch: a leftover stand-in would outlive its test.
    if (!IsWindow(player.target)) {
      log.Line("exit 0 target window gone");
      return 0;
    }
    if (own == nullptr && now >= createAt) {
      createAt = kNever;
      own = CreatePlayerWindow(player);
      if (own == nullptr) {
        log.Line("exit 4 cannot create window");
        return 4;
      }
      log.Line("window " + std::to_string(reinterpret_cast<uintptr_t>(own)));
      if (plan.destroyWindow) destroyAt = now + plan.destroyAfterMs;
    }
    if (own != nullptr && now >= destroyAt) {
      destroyAt = kNever;
      // Cleared first: destroying it must not end the run the way WM_CLOSE does.
      SetWindowLongPtrW(own, GWLP_USERDATA, 0);
      DestroyWindow(own);
      own = nullptr;
      log.Line("window destroyed");
    }
    player.state.Advance(now - last);
    last = now;
    if (!plan.noWindow) Paint(player);

    MsgWaitForMultipleObjectsEx(0, nullptr, kFrameMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace standin
