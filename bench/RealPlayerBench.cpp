/*
 * Drives the application's own window with a real mplayer from the benchplayer folder and turns
 * the timings into table rows. RealPlayerFigure and HearingFigures point the global lumivo::AppDir
 * at that folder while they run and put it back before they return their results. HearingFigures
 * plays the long clip first, stops it, then hands the same form to EndFigure, which takes its
 * samples from OneEnd. Floors come from bare_host.exe, a separate process whose printed number is
 * read back.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "Benches.h"
#include "Commands.h"
#include "PlayForms.h"
#include "PlayerState.h"

namespace bench {

// Each round times one open through the form and one pair of bare runs. Rounds 0 to 10 make 11,
// and round 0 is dropped, so the medians rest on 10 samples.
Figure RealPlayerFigure(lumivo::TPlayForm& form) {
  const char* what =
      "With the real player: from the open dialog's close to the player's window in the client area (median of 10)";
  const std::wstring folder = BinDir() + L"benchplayer";
  const std::wstring clip = folder + L"\\clip.flv";
  if (GetFileAttributesW((folder + L"\\mplayer.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    return {what, "not measured: this build has no real player (scripts/build-player.sh)", "", "", "", false};
  }
  // The open flow right after the dialog returns, on a folder of its own
  // that holds the real player.
  const std::wstring savedAppDir = lumivo::AppDir;
  lumivo::AppDir = folder + L"\\";
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, clip);
  const std::wstring hostLine = L"\"" + BinDir() + L"bare_host.exe\" \"" + folder + L"\" \"" + clip + L"\"";
  std::vector<double> opens, floors, identifies;
  std::string failure;
  for (int i = 0; i <= 10 && failure.empty(); ++i) {
    // The floor first every other time, so that neither always runs in the
    // other's wake.
    double identify = 0, host = 0;
    const auto floor = [&] {
      identify = RunAndRead(probeLine);
      std::string printed;
      RunAndRead(hostLine, nullptr, &printed);
      // bare_host.exe prints -1.000 when no window came, so that case and empty output both end up
      // as -1 here.
      host = printed.empty() ? -1 : std::atof(printed.c_str());
    };
    if (i % 2) floor();
    MakeIdleWindow(form);
    const double open = OpenUntilPlayerWindow(form, clip, 30000);
    StopAndWait(form);
    MakeIdleWindow(form);
    if (i % 2 == 0) floor();
    if (std::getenv("LUMIVO_BENCH_SAMPLES")) std::fprintf(stderr, "real open %.1f identify %.1f host %.1f\n", open, identify, host);
    // Checked in round 0 too, ahead of the continue, so a failed warm-up also ends the loop. When
    // both checks fail, the second text replaces the first.
    if (open < 0) failure = "its window never came into Lumivo's";
    if (identify < 0 || host < 0) failure = "it did not run bare";
    if (i == 0) continue;  // the first of each warms the caches
    opens.push_back(open);
    floors.push_back(host);
    identifies.push_back(identify);
  }
  lumivo::AppDir = savedAppDir;
  if (!failure.empty()) return Failed(what, failure);
  // The identify run runs beside the play run: shown, not part of the floor.
  const double open = Median(opens), floor = Median(floors);
  return Compared(what, Ms(open),
                  "its start into a bare host (bare_host.exe): " + Ms(floor) + " (its identify run alone: " +
                      Ms(Median(identifies)) + ")",
                  open / floor, 1.2);
}

namespace {

// Kernel plus user time of this process alone; the player is a separate process, so its decoding
// is not counted.
double OwnCpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    // FILETIME counts 100 ns units in two 32-bit halves, so 10000 of them make a millisecond: high
    // 0 and low 156250 give 15.625 ms. The cast comes first because shifting a 32-bit value by 32
    // is undefined.
    return ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

}  // namespace

// The moment the player's process ends, as a thread waiting on it sees it.
struct ExitWatch {
  HANDLE process = nullptr;
  // Stays -1 when the wait times out or fails, which OneEnd reports as no result. The thread
  // writes it; OneEnd reads it after waiting for the thread.
  volatile double endedAt = -1;
  static DWORD WINAPI Run(void* self) {
    auto* watch = static_cast<ExitWatch*>(self);
    if (WaitForSingleObject(watch->process, 30000) == WAIT_OBJECT_0) watch->endedAt = NowMs();
    return 0;
  }
};

// From the player's exit at a clip's end to the caption without the clip's
// name, the window idle again; -1 when it could not be read.
double OneEnd(lumivo::TPlayForm& form, const std::wstring& clip) {
  MakeIdleWindow(form);
  if (OpenUntilPlayerWindow(form, clip, 30000) < 0) return -1;
  ExitWatch watch;
  // A handle of our own stays valid even if PlayerProcess closes its handle once the player exits.
  // SYNCHRONIZE is the one right the wait needs.
  if (!DuplicateHandle(GetCurrentProcess(), lumivo::PlayerProcess.Get(), GetCurrentProcess(), &watch.process,
                       SYNCHRONIZE, FALSE, 0)) {
    return -1;
  }
  HANDLE thread = CreateThread(nullptr, 0, &ExitWatch::Run, &watch, 0, nullptr);
  const auto caption = [&form] {
    wchar_t text[1024] = {};
    GetWindowTextW(form.Handle(), text, 1024);
    return std::wstring(text);
  };
  // The name is fixed here, so clip has to be a file called clip.flv; with another name in the
  // caption the condition would be true at once.
  const bool idle = thread && PumpUntil([&] { return caption().find(L"clip.flv") == std::wstring::npos; }, 30000,
                                        kPollMs);
  const double idleAt = NowMs();
  if (thread) {
    // The thread writes into watch on this stack frame, so it is waited for before the function
    // returns. idleAt is already taken, so this wait does not lengthen the result.
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
  }
  CloseHandle(watch.process);
  return idle && watch.endedAt >= 0 ? idleAt - watch.endedAt : -1;
}

Figure EndFigure(lumivo::TPlayForm& form, const std::wstring& clip) {
  const char* what = "A clip's end to the idle caption: from the player's exit to the caption without the clip's "
                     "name (0.6 s clip, median of 10, real player)";
  std::vector<double> ends;
  for (int i = 0; i < 10; ++i) {
    const double took = OneEnd(form, clip);
    if (took < 0) return Failed(what, "the clip did not play to its end");
    ends.push_back(took);
  }
  const double lumivo = Median(ends);
  const bool held = lumivo <= 30;
  return {what, Ms(lumivo), "the player's exit, as a thread waiting on its process sees it", "",
          std::string("at most 30 ms: ") + (held ? "held" : "NOT HELD"), !held};
}

std::vector<Figure> HearingFigures(lumivo::TPlayForm& form) {
  const char* cpuWhat = "Lumivo's own CPU while the real player plays the 55 s clock clip (20 s)";
  const char* answerWhat = "Play/Pause to the player's answer in the menu (median of 10, real player)";
  const std::wstring folder = BinDir() + L"benchplayer";
  if (GetFileAttributesW((folder + L"\\mplayer.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    return {Failed(cpuWhat, "not measured: no real player"), Failed(answerWhat, "not measured: no real player")};
  }
  const std::wstring savedAppDir = lumivo::AppDir;
  lumivo::AppDir = folder + L"\\";
  MakeIdleWindow(form);
  std::vector<Figure> figures;
  if (OpenUntilPlayerWindow(form, folder + L"\\clock.flv", 30000) < 0) {
    figures = {Failed(cpuWhat, "its window never came"), Failed(answerWhat, "its window never came")};
  } else {
    // Past the player's start-up stall: it answers.
    PumpUntil([] { return lumivo::PlayerSlaveChannel.Report().answers > 3; }, 30000, kPollMs);
    const double cpuBefore = OwnCpuMs(), wallBefore = NowMs();
    PumpUntil([] { return false; }, 20000, 50);
    const double cpu = OwnCpuMs() - cpuBefore, wall = NowMs() - wallBefore;
    // Half of the 0.95 % a fixed-rate drain of the pipe cost.
    constexpr double kBound = 0.0048;
    // The share is CPU time over wall time: 96 ms in a wall time of 20000 ms is 0.0048, which is
    // still held.
    figures.push_back({cpuWhat, Ms(cpu) + " (" + Percent(cpu / wall) + " of one core)", "wall " + Ms(wall), "",
                       "at most 0.48 %: " + std::string(cpu / wall <= kBound ? "held" : "missed"),
                       cpu / wall > kBound});
    std::vector<double> answers;
    for (int i = 0; i < 11; ++i) {
      const std::wstring before = form.PauseMenuItem.Caption();
      const double start = NowMs();
      form.PauseMenuItem.Click();
      // Each click is compared with the caption just before it, so pausing and resuming are timed
      // alike. A timeout breaks out with fewer than 10 samples, which the size check below turns
      // into a failure.
      if (!PumpUntil([&] { return form.PauseMenuItem.Caption() != before; }, 30000, kPollMs)) break;
      if (i > 0) answers.push_back(NowMs() - start);
    }
    // The floor: the same player, started as Lumivo starts it into a bare
    // window, given the same pause and question by a program that does
    // nothing else.
    std::string printed;
    RunAndRead(L"\"" + BinDir() + L"bare_host.exe\" \"" + folder + L"\" \"" + folder + L"\\clock.flv\" --answers",
               nullptr, &printed);
    const double bare = printed.empty() ? -1 : std::atof(printed.c_str());
    // Ten samples prove that none of the 11 clicks timed out. With a bare answer of 12 ms, a
    // median of up to 32 ms is held.
    if (answers.size() == 10 && bare >= 0) {
      const double lumivo = Median(answers);
      const bool held = lumivo <= bare + 20;
      figures.push_back({answerWhat, Ms(lumivo), "the player's own answer to the same write (bare_host.exe): " + Ms(bare),
                         "", std::string("at most the floor + 20 ms: ") + (held ? "held" : "NOT HELD"), !held});
    } else if (answers.size() == 10) {
      figures.push_back(Failed(answerWhat, "the player did not answer the bare host"));
    } else {
      figures.push_back(Failed(answerWhat, "the player stopped answering"));
    }
  }
  StopAndWait(form);
  figures.push_back(EndFigure(form, folder + L"\\clip.flv"));
  // Restored only after EndFigure, whose opens also need the player from the benchmark folder.
  lumivo::AppDir = savedAppDir;
  return figures;
}

}  // namespace bench
