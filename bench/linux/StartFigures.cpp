// Start-up to the first picture and private memory once idle: lumivo with
// no file against the bare GTK window of the same size, taken in turns.
#include <string>

#include "LinuxBenches.h"
#include "Processes.h"

namespace bench {

namespace {

constexpr int kRuns = 15;

struct Run {
  bool ok = false;
  double ms = 0;
  PrivateMemory memory;
};

// The start; then, once the program has used no CPU for half a second, its
// private memory; then it is ended.
Run StartAndSettle(ScreenWatch& screen, const std::vector<std::string>& words, bool lumivo) {
  Run run;
  const Shown shown = StartUntilDrawn(screen, words);
  run.ok = shown.ok && WaitUntilQuiet(shown.pid, 500, 10000) && ReadPrivateMemory(shown.pid, run.memory);
  run.ms = shown.ms;
  if (shown.pid > 0) run.ok = (lumivo ? EndLumivo(shown.pid) : End(shown.pid, 10000)) && run.ok;
  return run;
}

}  // namespace

std::vector<Figure> StartFigures(ScreenWatch& screen, const Programs& programs) {
  const char* startWhat = "Start-up to the window's first picture (median of 15; lowest to highest)";
  // Private_Dirty: what the process wrote itself. Its Private_Clean pages
  // are library pages no other process maps at that moment, so they come
  // and go with whatever else runs; they are shown, not judged.
  const char* memoryWhat = "Private memory once idle: Private_Dirty (median of 15; lowest to highest), and Private_Clean";
  // Lumivo's idle window, menu bar and strip included, sets the bare one's
  // size; the bare one shows a line of text as Lumivo's strip does.
  const Shown first = StartUntilDrawn(screen, {programs.lumivo});
  if (first.pid > 0) EndLumivo(first.pid);
  if (!first.ok) return {Failed(startWhat, "no window"), Failed(memoryWhat, "no window")};
  const std::vector<std::string> bare = {programs.bareWindow, std::to_string(first.box.width),
                                         std::to_string(first.box.height), "0:00 / 0:00"};
  std::vector<double> lumivoMs, bareMs, lumivoDirty, bareDirty, lumivoClean, bareClean;
  std::string failure;
  for (int i = 0; i <= kRuns && failure.empty(); ++i) {
    // Each goes first every other time, so that neither always runs in the other's wake.
    Run l, b;
    if (i % 2) b = StartAndSettle(screen, bare, false);
    l = StartAndSettle(screen, {programs.lumivo}, true);
    if (i % 2 == 0) b = StartAndSettle(screen, bare, false);
    if (!l.ok || !b.ok) failure = l.ok ? "the bare window failed" : "Lumivo failed";
    if (i == 0 || !failure.empty()) continue;  // the first of each warms the caches
    lumivoMs.push_back(l.ms);
    bareMs.push_back(b.ms);
    lumivoDirty.push_back(l.memory.dirty);
    bareDirty.push_back(b.memory.dirty);
    lumivoClean.push_back(l.memory.clean);
    bareClean.push_back(b.memory.clean);
  }
  if (!failure.empty()) return {Failed(startWhat, failure), Failed(memoryWhat, "not measured")};
  const std::string size = std::to_string(first.box.width) + "x" + std::to_string(first.box.height);
  return {
      Compared(startWhat, MsSpread(lumivoMs), "bare GTK 3 window with a line of text, " + size + ": " + MsSpread(bareMs),
               Median(lumivoMs) / Median(bareMs), 1.15),
      Compared(memoryWhat, BytesSpread(lumivoDirty) + "; clean " + Bytes(Median(lumivoClean)),
               "the same bare window: " + BytesSpread(bareDirty) + "; clean " + Bytes(Median(bareClean)),
               Median(lumivoDirty) / Median(bareDirty), 1.4),
  };
}

}  // namespace bench
