#include <windows.h>

#include <memory>

#include "Benches.h"
#include "Commands.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerState.h"
#include "ProbeRun.h"

namespace lumivo {

// The window's friend: reaches the open flow and the probe without the dialog.
class TPlayFormTestAccess {
 public:
  static void Open(TPlayForm& f, const std::wstring& name) { f.OpenMediaFile(name); }
  static bool Probe(TPlayForm& f, const std::wstring& name) { return f.ProbeMediaFile(name); }
  static void Stop(TPlayForm& f) { f.StopPlayback(); }
};

}  // namespace lumivo

namespace bench {
namespace {
using lumivo::TPlayFormTestAccess;

constexpr char kSizes[] = "write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n";

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

double OwnCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

// Stops playback and waits until the player process is really gone, so
// that its end does not run into the next measurement.
void StopAndWait(lumivo::TPlayForm& form) {
  HANDLE player =
      lumivo::PlayerProcess ? OpenProcess(SYNCHRONIZE, FALSE, lumivo::PlayerProcessInfo.dwProcessId) : nullptr;
  TPlayFormTestAccess::Stop(form);
  if (player) {
    WaitForSingleObject(player, 10000);
    CloseHandle(player);
  }
}

// Starts the identify run as the probe does (hidden, output into an
// inheritable pipe) and reads it with plain blocking reads to the end.
// Gives the milliseconds from start to end and the bytes read.
double BareProbeRun(const std::wstring& commandLine, size_t* bytesRead) {
  SECURITY_ATTRIBUTES inherit = {};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  const double begin = NowMs();
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::wstring command = commandLine;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION info = {};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                                      nullptr, &startup, &info);
  CloseHandle(writeEnd);
  size_t total = 0;
  if (started) {
    static char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) total += got;
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  CloseHandle(readEnd);
  if (bytesRead) *bytesRead = total;
  return started ? NowMs() - begin : -1;
}

Figure OpenPath(lumivo::TPlayForm& form, const std::wstring& dir) {
  const std::wstring file = dir + L"open.flv";
  WriteScript(file, {kSizes});
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, file);
  std::vector<double> opens, lifetimes;
  for (int i = 0; i <= 10; ++i) {
    const double begin = NowMs();
    TPlayFormTestAccess::Open(form, file);
    const double open = NowMs() - begin;
    const bool playing = static_cast<bool>(lumivo::PlayerProcess);
    StopAndWait(form);
    if (!playing) return {"Open path", "failed", "", ""};
    const double lifetime = BareProbeRun(probeLine, nullptr);
    if (i == 0) continue;  // the first of each warms the caches
    opens.push_back(open);
    lifetimes.push_back(lifetime);
  }
  const double lifetime = Median(lifetimes);
  const double own = Median(opens) - lifetime;
  return {"Open path's own time: a whole open minus the probe player's lifetime (median of 10)", Ms(own),
          "probe player's lifetime: " + Ms(lifetime), Times(own / lifetime)};
}

Figure ProbeCpu(lumivo::TPlayForm& form, const std::wstring& dir) {
  const std::wstring file = dir + L"slow.flv";
  WriteScript(file, {kSizes, "sleep 2000"});
  std::vector<double> cpus, walls;
  for (int i = 0; i < 3; ++i) {
    const double cpuBefore = OwnCpuMs();
    const double begin = NowMs();
    TPlayFormTestAccess::Probe(form, file);
    walls.push_back(NowMs() - begin);
    cpus.push_back(OwnCpuMs() - cpuBefore);
  }
  const double cpu = Median(cpus), wall = Median(walls);
  return {"Lumivo's CPU time (user + kernel) during a probe whose player runs 2 s (median of 3)", Ms(cpu),
          "wall time: " + Ms(wall), Percent(cpu / wall)};
}

Figure ForwardedKey(lumivo::TPlayForm& form, const std::wstring& dir) {
  // The stand-in logs every key; to the null device that costs next to nothing.
  SetEnvironmentVariableW(L"LUMIVO_STANDIN_LOG", L"NUL");
  const std::wstring file = dir + L"keys.flv";
  WriteScript(file, {kSizes});
  TPlayFormTestAccess::Open(form, file);
  const DWORD pid = lumivo::PlayerProcessInfo.dwProcessId;
  // Its own window, not the input-method window Wine makes on the way.
  const bool found = PumpUntil(
      [&] {
        HWND w = lumivo::FindProcessWindow(pid);
        wchar_t name[64] = {};
        if (w) GetClassNameW(w, name, 64);
        return std::wstring(name) == L"LumivoStandInPlayer";
      },
      10000);
  lumivo::SendKeyToPlayer(39);
  const HWND window = lumivo::PlayerWindow;
  Figure figure{"One forwarded key (three messages) once the window is known (mean of 5 x 400)", "failed", "", ""};
  if (found && window) {
    const LPARAM lparam = static_cast<LPARAM>(0xFF280001u);
    std::vector<double> keys, sends;
    constexpr int kBlock = 400;
    for (int block = 0; block < 5; ++block) {
      double begin = NowMs();
      for (int i = 0; i < kBlock; ++i) lumivo::SendKeyToPlayer(39);
      keys.push_back((NowMs() - begin) / kBlock);
      begin = NowMs();
      for (int i = 0; i < kBlock; ++i) SendMessageW(window, WM_KEYDOWN, 39, lparam);
      sends.push_back((NowMs() - begin) / kBlock);
    }
    const double key = Median(keys), send = Median(sends);
    figure = {figure.what, Ms(key), "one SendMessageW round trip to that window: " + Ms(send), Times(key / send)};
  }
  StopAndWait(form);
  SetEnvironmentVariableW(L"LUMIVO_STANDIN_LOG", nullptr);
  return figure;
}

std::vector<Figure> FiftyMegabytes(lumivo::TPlayForm& form, const std::wstring& dir) {
  const std::wstring file = dir + L"flood.flv";
  // 819200 lines of 64 bytes: 50 MiB.
  const std::string line = "ID_CLIP_INFO_VALUE0=" + std::string(42, 'x') + "\\r\\n";
  WriteScript(file, {kSizes, "repeat 819200 " + line});
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, file);
  std::vector<double> drains, probes, bares;
  size_t ours = 0, bare = 0;
  for (int i = 0; i < 3; ++i) {
    lumivo::ProbeOutput output;
    uint32_t code = 0;
    double begin = NowMs();
    lumivo::RunProbeProcess(probeLine, output, code);
    drains.push_back(NowMs() - begin);
    ours = output.Bytes().size();

    begin = NowMs();
    TPlayFormTestAccess::Probe(form, file);
    probes.push_back(NowMs() - begin);
    TPlayFormTestAccess::Stop(form);

    bares.push_back(BareProbeRun(probeLine, &bare));
  }
  const double floor = Median(bares);
  const std::string floorText = "bare ReadFile loop on such a pipe: " + Ms(floor);
  if (ours == 0 || bare == 0) return {{"Draining 50 MB of probe output", "failed", floorText, ""}};
  const double drain = Median(drains), probe = Median(probes);
  return {
      {"Draining 50 MB of probe output (median of 3)", Ms(drain), floorText, Times(drain / floor)},
      {"The whole probe of that output, lines and sizes included (median of 3)", Ms(probe), floorText,
       Times(probe / floor)},
  };
}

}  // namespace

std::vector<Figure> PlayerFigures() {
  const std::wstring dir = ScratchDir();
  auto form = std::make_unique<lumivo::TPlayForm>();
  lumivo::PlayForm = form.get();
  if (!form->CreateWindowHandle()) return {{"main window", "failed", "", ""}};
  form->Show();
  std::vector<Figure> figures;
  figures.push_back(OpenPath(*form, dir));
  figures.push_back(ProbeCpu(*form, dir));
  figures.push_back(ForwardedKey(*form, dir));
  for (const Figure& f : FiftyMegabytes(*form, dir)) figures.push_back(f);
  form->Destroy();
  lumivo::PlayForm = nullptr;
  return figures;
}

}  // namespace bench
