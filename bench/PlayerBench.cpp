#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Benches.h"
#include "Commands.h"
#include "KeyForward.h"
#include "PlayForms.h"
#include "PlayerState.h"
#include "PlayerWindows.h"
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

using lumivo::TPlayFormTestAccess;

void StopAndWait(lumivo::TPlayForm& form) {
  HANDLE player =
      lumivo::PlayerProcess ? OpenProcess(SYNCHRONIZE, FALSE, lumivo::PlayerProcessInfo.dwProcessId) : nullptr;
  TPlayFormTestAccess::Stop(form);
  if (player) {
    WaitForSingleObject(player, 10000);
    CloseHandle(player);
  }
}

void MakeIdleWindow(lumivo::TPlayForm& form) {
  form.SetClientWidth(640);
  form.SetClientHeight(360 + form.StripSpace());
  PumpUntil([] { return false; }, 50, kPollMs);
}

double OpenUntilPlayerWindow(lumivo::TPlayForm& form, const std::wstring& file, double patienceMs) {
  const double begin = NowMs();
  TPlayFormTestAccess::Open(form, file);
  const DWORD pid = lumivo::PlayerProcess ? lumivo::PlayerProcessInfo.dwProcessId : 0;
  if (!pid) return -1;
  if (!PumpUntil([&] { return ChildWindowOf(form.Handle(), pid) != nullptr; }, static_cast<uint32_t>(patienceMs),
                 kPollMs)) {
    return -1;
  }
  return NowMs() - begin;
}

double BareStart(const std::wstring& commandLine, const std::wstring& folder) {
  std::wstring command = commandLine;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION info = {};
  const double begin = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, folder.c_str(),
                      &startup, &info)) {
    return -1;
  }
  const double ms = NowMs() - begin;
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return ms;
}

namespace {

constexpr char kSizes[] = "write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n";

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

double OwnCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

// A whole open of a 320x240 file into the idle 640x360 window (the window
// grows to 640x480 and is centred), against what no front-end can avoid:
// the identify run's lifetime and one start of the same player program.
Figure OpenPath(lumivo::TPlayForm& form, const std::wstring& dir) {
  const char* what = "A whole open, from the idle window to the play run started (median of 20)";
  const std::wstring file = dir + L"open.flv";
  if (!WriteScript(file, {kSizes})) return Failed(what, "no script");
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, file);
  const std::wstring playLine = lumivo::BuildPlayCommandLine(
      lumivo::AppDir, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(form.Handle())), L"000000", file);
  std::vector<double> opens, floors;
  for (int i = 0; i <= 20; ++i) {
    // The floor first every other time, so that neither always runs in the
    // other's wake.
    double lifetime = 0, start = 0;
    const auto floor = [&] {
      lifetime = RunAndRead(probeLine);
      start = BareStart(playLine, lumivo::AppDir);
    };
    if (i % 2) floor();
    MakeIdleWindow(form);
    const double begin = NowMs();
    TPlayFormTestAccess::Open(form, file);
    const double open = NowMs() - begin;
    const bool playing = static_cast<bool>(lumivo::PlayerProcess);
    StopAndWait(form);
    MakeIdleWindow(form);
    if (!playing) return Failed(what, "no play run");
    if (i % 2 == 0) floor();
    if (lifetime < 0 || start < 0) return Failed(what, "the player did not start");
    if (std::getenv("LUMIVO_BENCH_SAMPLES")) std::fprintf(stderr, "open %.1f floor %.1f + %.1f\n", open, lifetime, start);
    if (i == 0) continue;  // the first of each warms the caches
    opens.push_back(open);
    floors.push_back(lifetime + start);
  }
  const double open = Median(opens), floor = Median(floors);
  return Compared(what, Ms(open), "identify run's lifetime + one bare start of the player: " + Ms(floor),
                  open / floor, 1.1);
}

Figure ProbeCpu(lumivo::TPlayForm& form, const std::wstring& dir) {
  const char* what = "Lumivo's CPU time (user + kernel) during a probe whose player runs 2 s (median of 3)";
  const std::wstring file = dir + L"slow.flv";
  if (!WriteScript(file, {kSizes, "sleep 2000"})) return Failed(what, "no script");
  std::vector<double> cpus, walls;
  for (int i = 0; i < 3; ++i) {
    const double cpuBefore = OwnCpuMs();
    const double begin = NowMs();
    TPlayFormTestAccess::Probe(form, file);
    walls.push_back(NowMs() - begin);
    cpus.push_back(OwnCpuMs() - cpuBefore);
  }
  const double cpu = Median(cpus), wall = Median(walls);
  return {what, Ms(cpu), "wall time: " + Ms(wall), Percent(cpu / wall), "", false};
}

// The stand-in handles its messages once per 40 ms frame, as the real player
// does, so the floor is the same three messages sent bare to the same window.
Figure ForwardedKey(lumivo::TPlayForm& form, const std::wstring& dir) {
  const char* what = "One forwarded key (three messages) once the window is known (median of 5 blocks of 10)";
  // The stand-in logs every key; to the null device that costs next to nothing.
  SetEnvironmentVariableW(L"LUMIVO_STANDIN_LOG", L"NUL");
  const std::wstring file = dir + L"keys.flv";
  WriteScript(file, {kSizes});
  TPlayFormTestAccess::Open(form, file);
  const DWORD pid = lumivo::PlayerProcessInfo.dwProcessId;
  HWND window = nullptr;
  const bool found = lumivo::PlayerProcess && PumpUntil(
                                                  [&] {
                                                    window = lumivo::FindPlayerWindow(form.Handle(), pid);
                                                    return window != nullptr;
                                                  },
                                                  20000, kPollMs);
  Figure figure = Failed(what, "the player's window never came");
  if (found) {
    lumivo::SendKeyToPlayer(39);
    const LPARAM lparam = static_cast<LPARAM>(0xFF280001u);
    std::vector<double> keys, sends;
    constexpr int kBlock = 10;
    for (int block = 0; block < 5; ++block) {
      double begin = NowMs();
      for (int i = 0; i < kBlock; ++i) lumivo::SendKeyToPlayer(39);
      keys.push_back((NowMs() - begin) / kBlock);
      begin = NowMs();
      for (int i = 0; i < kBlock; ++i) {
        SendMessageW(window, WM_KEYDOWN, 39, lparam);
        SendMessageW(window, WM_CHAR, 39, lparam);
        SendMessageW(window, WM_KEYUP, 39, lparam | static_cast<LPARAM>(0xC0000000u));
      }
      sends.push_back((NowMs() - begin) / kBlock);
    }
    const double key = Median(keys), send = Median(sends);
    figure = {what, Ms(key), "the same three SendMessageW calls to that window: " + Ms(send), Times(key / send), "",
              false};
  }
  StopAndWait(form);
  SetEnvironmentVariableW(L"LUMIVO_STANDIN_LOG", nullptr);
  return figure;
}

// 50 MB of output. The floor is the plainest loop that does what the drain
// must do: blocking reads of at most 10240 bytes (the probe's own limit)
// that keep what they read, in a buffer made once. Beside it, what that
// loop costs over one with reads of 64 KiB that keeps nothing: under Wine
// each read is a round trip to the wineserver.
std::vector<Figure> FiftyMegabytes(lumivo::TPlayForm& form, const std::wstring& dir) {
  const char* drainWhat = "Draining 50 MB of probe output (median of 5)";
  const char* probeWhat = "The whole probe of that output, lines and sizes included (median of 5)";
  const char* floorWhat =
      "That floor against a bare loop of 64 KiB reads that keeps nothing (and, in brackets, with reads of 10240 "
      "bytes)";
  const std::wstring file = dir + L"flood.flv";
  // 819200 lines of 64 bytes: 50 MiB.
  const std::string line = "ID_CLIP_INFO_VALUE0=" + std::string(42, 'x') + "\\r\\n";
  if (!WriteScript(file, {kSizes, "repeat 819200 " + line})) return {Failed(drainWhat, "no script")};
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, file);
  constexpr size_t kRead = lumivo::ProbeOutput::kMaxRead;
  std::vector<double> drains, probes, keeps, smalls, bigs;
  size_t ours = 0, kept = 0;
  bool sized = true;
  // Taken in turns, so that a busy moment of the machine hits all of them.
  for (int i = 0; i < 5; ++i) {
    {
      lumivo::ProbeOutput output;
      uint32_t code = 0;
      const double begin = NowMs();
      lumivo::RunProbeProcess(probeLine, output, code);
      drains.push_back(NowMs() - begin);
      ours = output.Size();
    }
    const double begin = NowMs();
    TPlayFormTestAccess::Probe(form, file);
    probes.push_back(NowMs() - begin);
    sized = sized && form.VideoWidth() == 320 && form.VideoHeight() == 240 && form.ProbeLines().size() == 819202;
    TPlayFormTestAccess::Stop(form);

    keeps.push_back(RunAndKeep(probeLine, kRead, size_t{64} << 20, &kept));
    smalls.push_back(RunAndRead(probeLine, nullptr, nullptr, kRead));
    bigs.push_back(RunAndRead(probeLine));
  }
  const double floor = Median(keeps), small = Median(smalls), big = Median(bigs);
  const std::string floorText =
      "bare blocking ReadFile loop, reads of 10240 bytes kept in one buffer, same output: " + Ms(floor);
  if (ours == 0 || ours != kept) return {Failed(drainWhat, "not all output read")};
  if (!sized) return {Failed(probeWhat, "wrong lines or sizes")};
  const double drain = Median(drains), probe = Median(probes);
  return {Compared(drainWhat, Ms(drain), floorText, drain / floor, 1.5),
          Compared(probeWhat, Ms(probe), floorText, probe / floor, 2.5),
          {floorWhat, Ms(floor), "64 KiB reads: " + Ms(big) + " (10240-byte reads: " + Ms(small) + ")",
           Times(floor / big) + " (" + Times(small / big) + ")", "", false}};
}

}  // namespace

std::vector<Figure> PlayerFigures() {
  const std::wstring dir = ScratchDir();
  auto form = std::make_unique<lumivo::TPlayForm>();
  lumivo::PlayForm = form.get();
  if (!form->CreateWindowHandle()) return {Failed("main window", "not made")};
  form->Show();
  std::vector<Figure> figures;
  if (Wanted("open")) figures.push_back(OpenPath(*form, dir));
  if (Wanted("cpu")) figures.push_back(ProbeCpu(*form, dir));
  if (Wanted("key")) figures.push_back(ForwardedKey(*form, dir));
  if (Wanted("drain")) {
    for (const Figure& f : FiftyMegabytes(*form, dir)) figures.push_back(f);
  }
  if (Wanted("real")) figures.push_back(RealPlayerFigure(*form));
  if (Wanted("hear")) {
    for (const Figure& f : HearingFigures(*form)) figures.push_back(f);
  }
  form->Destroy();
  lumivo::PlayForm = nullptr;
  return figures;
}

}  // namespace bench
