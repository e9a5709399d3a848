#include "Play.h"

#include <windows.h>

#include <string>

#include "FileSource.h"
#include "MediaInfo.h"
#include "Painter.h"
#include "PlayOutput.h"
#include "ScriptFile.h"
#include "SlaveCommands.h"
#include "SlaveInput.h"
#include "StdOutput.h"
#include "WinText.h"

namespace standin {

namespace {

constexpr wchar_t kClassName[] = L"LumivoStandInVideo";
constexpr wchar_t kTitle[] = L"Lumivo test stand-in";
// A player looks at its messages once a frame, between decoding and
// showing; a message sent to it waits until then.
constexpr DWORD kFrameMs = 40;
constexpr ULONGLONG kNever = ~0ULL;

struct Player {
  const StandinLog* log = nullptr;
  HWND target = nullptr;
  HWND video = nullptr;  // ours: inside target, or top-level with "ownwindow"
  bool inside = true;
  std::wstring fileName;
  PlayState state;
  bool drawn = false;
};

// Inside the target we draw into our own window. Wine shows nothing of a
// window that another process's window holds, so the picture also goes
// into the target itself, across our window, which Wine does show. A
// top-level window of ours stays hidden: then the target alone.
void Paint(Player& player) {
  HWND canvas = player.inside ? player.video : player.target;
  if (canvas == nullptr) return;
  const bool drawn = PaintTarget(canvas, player.fileName, player.state);
  if (player.inside) PaintTarget(player.target, player.fileName, player.state, true);
  if (drawn && !player.drawn) {
    player.drawn = true;
    player.log->Line("drawn " + std::to_string(reinterpret_cast<uintptr_t>(canvas)));
  }
}

LRESULT CALLBACK VideoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the picture covers it all
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      Paint(*player);
      return 0;
    }
    case WM_CLOSE:
      player->log->Line("exit 0 close");
      DestroyWindow(window);
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool RegisterVideoClass() {
  static ATOM atom = 0;
  if (atom != 0) return true;
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = VideoWindowProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = kClassName;
  atom = RegisterClassExW(&type);
  return atom != 0;
}

HWND CreateVideoWindow(Player& player) {
  if (!RegisterVideoClass()) return nullptr;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!player.inside) {
    // Never shown, so it never takes the focus from the front-end.
    return CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240,
                           nullptr, nullptr, instance, &player);
  }
  RECT client = {};
  GetClientRect(player.target, &client);
  // Disabled, as a player's video window is: clicks belong to the host.
  return CreateWindowExW(0, kClassName, kTitle, WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS, 0, 0,
                         client.right, client.bottom, player.target, nullptr, instance, &player);
}

void DestroyVideoWindow(Player& player) {
  // Cleared first: destroying it must not end the run the way WM_CLOSE does.
  SetWindowLongPtrW(player.video, GWLP_USERDATA, 0);
  DestroyWindow(player.video);
  player.video = nullptr;
}

// Keeps the video window over the whole client area of the host, which
// may have been resized or gone full screen since the last frame.
void FollowTarget(const Player& player) {
  if (!player.inside || player.video == nullptr) return;
  RECT target = {}, video = {};
  if (!GetClientRect(player.target, &target) || !GetClientRect(player.video, &video)) return;
  if (target.right != video.right || target.bottom != video.bottom) {
    MoveWindow(player.video, 0, 0, target.right, target.bottom, TRUE);
  }
}

// "window <ours>", plus " in <host>" when it lies inside the -wid window.
std::string WindowLogLine(const Player& player) {
  std::string line = "window " + std::to_string(reinterpret_cast<uintptr_t>(player.video));
  if (player.inside) line += " in " + std::to_string(reinterpret_cast<uintptr_t>(player.target));
  return line;
}

std::wstring BaseName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The -identify lines of the start: the size from the media, or from the
// identify lines of a script, else a common one.
PlayStart StartFor(const std::wstring& media, MediaKind kind, const Script& script, uint64_t lengthMs) {
  PlayStart start;
  start.fileName = Ansi(media);
  start.width = 320;
  start.height = 240;
  start.format = "FLV1";
  start.lengthMs = lengthMs;
  if (kind == MediaKind::kScript) {
    ScriptedVideoSize(script, start.width, start.height);
    return start;
  }
  FileSource file;
  MediaInfo info;
  if (kind == MediaKind::kMedia && file.Open(media) && ReadMediaInfo(file, info)) {
    start.width = info.width;
    start.height = info.height;
    start.format = info.format;
  }
  return start;
}

// A crash hits wherever the player is, even inside a blocked write.
struct CrashPlan {
  DWORD afterMs;
  StandinLog log;
};

DWORD WINAPI CrashLater(void* parameter) {
  const auto* plan = static_cast<const CrashPlan*>(parameter);
  Sleep(plan->afterMs);
  plan->log.Line("exit 3 crash");
  TerminateProcess(GetCurrentProcess(), 3);
  return 0;
}

bool StartCrashTimer(DWORD afterMs, const StandinLog& log) {
  // Never freed: the timer may fire at any moment until the process ends.
  HANDLE thread = CreateThread(nullptr, 0, CrashLater, new CrashPlan{afterMs, log}, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}

void Flood(uint64_t bytes, bool oneLine, const StandinLog& log) {
  log.Line(WriteFlood(FloodText(bytes, oneLine)) ? "flood done" : "flood failed");
}

// What the real player does in the first seconds of its video output under
// Wine: nothing. Whatever arrives meanwhile waits in the queue and the pipe.
void Stall(uint32_t ms, SlaveInput& slave, const StandinLog& log) {
  log.Line("stall " + std::to_string(ms));
  slave.Hold(true);
  Sleep(ms);
  slave.Hold(false);
  log.Line("stall over");
}

// Once a frame, as MPlayer's main loop runs the commands that came in.
void RunSlaveLines(Player& player, SlaveInput& slave) {
  for (const std::string& line : slave.Take()) {
    player.log->Line("slave " + line);
    const SlaveOutcome outcome = RunSlaveCommand(line, player.state);
    if (!outcome.known) {
      player.log->Line("unknown command");
      continue;
    }
    // Both go to the front-end's one pipe, the warning first as MPlayer writes them.
    if (!outcome.warning.empty()) WriteStderr(outcome.warning);
    if (!outcome.answer.empty()) WriteStdout(outcome.answer);
    if (!outcome.stateLine.empty()) {
      player.log->Line(outcome.stateLine);
      Paint(player);
    }
    if (!outcome.soundLine.empty()) player.log->Line(outcome.soundLine);
  }
}

// A hung player: alive, its windows in place, never looking at a message.
int Hang(const Player& player) {
  player.log->Line("stopped pumping");
  // Still gone with its host, so no test leaves one behind.
  while (IsWindow(player.target)) Sleep(100);
  player.log->Line("exit 0 target window gone");
  return 0;
}

}  // namespace

int RunPlay(const Invocation& call, const StandinLog& log) {
  Script script;
  std::string error;
  const MediaKind kind = LoadMediaKind(call.media, script, error);
  if (kind == MediaKind::kBadScript) {
    log.Line("error Lumivo stand-in script: " + error);
    log.Line("exit 2");
    return 2;
  }
  const PlayPlan& plan = script.play;
  if (plan.crash) {
    log.Line("exit 3 crash");
    return 3;
  }
  if (plan.crashAfter && !StartCrashTimer(plan.crashAfterMs, log)) {
    log.Line("exit 4 cannot start the crash timer");
    return 4;
  }

  Player player;
  player.log = &log;
  player.target = reinterpret_cast<HWND>(static_cast<uintptr_t>(call.targetWindow));
  player.inside = !plan.ownWindow;
  player.fileName = BaseName(call.media);
  // -volume sets the mixer as the player starts, as MPlayer's does.
  const Mixer audio = plan.noAudio        ? Mixer::WithoutAudio()
                      : call.volume >= 0 ? Mixer(static_cast<float>(call.volume))
                                          : Mixer(static_cast<float>(plan.volume));
  player.state = PlayState(plan.lengthMs, audio);
  player.state.SetLengthKnown(!plan.unknownLength);

  WriteStdout(PlayStartText(StartFor(call.media, kind, script, plan.unknownLength ? 0 : plan.lengthMs)));
  // Null or unreadable standard input: no slave channel, as with the real player.
  SlaveInput slave;
  slave.Start();

  const ULONGLONG start = GetTickCount64();
  ULONGLONG createAt = plan.noWindow ? kNever : start + plan.windowDelayMs;
  ULONGLONG destroyAt = kNever, replaceAt = kNever;
  const ULONGLONG hangAt = plan.stopPumping ? start + plan.stopPumpingAfterMs : kNever;
  ULONGLONG last = start;
  if (plan.noWindow) log.Line("nowindow");

  for (;;) {
    ULONGLONG now = GetTickCount64();
    // Nobody is left to watch: a leftover stand-in would outlive its test.
    if (!IsWindow(player.target)) {
      log.Line("exit 0 target window gone");
      return 0;
    }
    if (player.video == nullptr && now >= createAt) {
      createAt = kNever;
      player.video = CreateVideoWindow(player);
      if (player.video == nullptr) {
        log.Line("exit 4 cannot create window");
        return 4;
      }
      log.Line(WindowLogLine(player));
      if (plan.destroyWindow) destroyAt = now + plan.destroyAfterMs;
      if (plan.replaceWindow) replaceAt = now + plan.replaceAfterMs;
      if (plan.floodBytes > 0) Flood(plan.floodBytes, false, log);
      if (plan.longLineBytes > 0) Flood(plan.longLineBytes, true, log);
      if (plan.stall) {
        Stall(plan.stallMs, slave, log);
        // No frames while the video output starts: the clip has not moved.
        now = last = GetTickCount64();
      }
    }
    if (player.video != nullptr && now >= destroyAt) {
      destroyAt = kNever;
      DestroyVideoWindow(player);
      log.Line("window destroyed");
    }
    if (player.video != nullptr && now >= replaceAt) {
      replaceAt = kNever;
      DestroyVideoWindow(player);
      player.video = CreateVideoWindow(player);
      if (player.video == nullptr) {
        log.Line("exit 4 cannot create window");
        return 4;
      }
      log.Line("window replaced " + std::to_string(reinterpret_cast<uintptr_t>(player.video)));
    }
    if (now >= hangAt) {
      slave.Hold(true);
      return Hang(player);
    }
    FollowTarget(player);
    player.state.Advance(now - last);
    last = now;
    if (player.state.Ended()) {
      WriteStdout(EndOfFileText());
      log.Line("exit 0 eof");
      return 0;
    }
    if (!plan.noWindow) Paint(player);

    Sleep(kFrameMs);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      DispatchMessageW(&message);
    }
    RunSlaveLines(player, slave);
  }
}

}  // namespace standin
