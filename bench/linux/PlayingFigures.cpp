// Lumivo's own CPU while the player plays: the clock clip, whose picture
// brightens by about 4.7 levels a second, so the screen itself says when
// playback runs and that it went on for the whole measurement.
#include <poll.h>

#include "LinuxBenches.h"
#include "Processes.h"

namespace bench {

namespace {

constexpr char kClip[] = "flv1_clock_80x60.flv";
constexpr double kPlayingMs = 20000;
// Grey from the clip, neither the black Lumivo fills the video area with nor
// the light grey of its idle window: two to eight seconds into playback,
// past the player's start.
constexpr int kPlayingGrey = 9;
constexpr int kEarlyGrey = 40;
// Twenty seconds on the clock brighten it by some 93 levels.
constexpr int kGreyGained = 50;

bool Grey(const Rgb& rgb, int least, int most) {
  return rgb.g >= least && rgb.g <= most && rgb.r - rgb.g < 8 && rgb.g - rgb.r < 8 && rgb.b - rgb.g < 8 && rgb.g - rgb.b < 8;
}

// The middle of the window is in the video area: the menu bar above it and
// the strip below are narrow.
void Centre(const Box& box, int& x, int& y) {
  x = box.left + box.width / 2;
  y = box.top + box.height / 2;
}

}  // namespace

std::vector<Figure> PlayingFigures(ScreenWatch& screen, const Programs& programs) {
  const char* what = "Lumivo's own CPU (user + system, not the player's) while it plays the 55 s clock clip, strip and all "
                     "(20 s, from 2 s into the clip)";
  screen.Forget();
  const double begin = NowMs();
  pid_t pid = 0;
  if (!FreshHistory()) return {Failed(what, "no state folder")};
  if (!Start({programs.lumivo, programs.media + kClip}, pid)) return {Failed(what, "Lumivo did not start")};
  const unsigned long window = screen.WaitForMap(pid, begin + 20000);
  Rgb first, last;
  const double playing =
      window ? screen.WaitForPixel(window, Centre, [](const Rgb& rgb) { return Grey(rgb, kPlayingGrey, kEarlyGrey); },
                                   begin + 30000, 10, &first)
             : -1;
  double cpuBefore = 0, cpuAfter = 0, wallBefore = 0, wallAfter = 0;
  const pid_t player = playing >= 0 ? ChildNamed(pid, "mplayer") : 0;
  const bool measured = player != 0 && CpuMs(pid, cpuBefore);
  wallBefore = NowMs();
  // Lumivo alone on its core as far as we can: nothing of ours polls the screen meanwhile.
  while (measured && NowMs() - wallBefore < kPlayingMs && Running(player)) poll(nullptr, 0, 100);
  wallAfter = NowMs();
  const bool counted = measured && CpuMs(pid, cpuAfter);
  const bool played = counted && Running(player) && screen.WaitForPixel(
      window, Centre, [&first](const Rgb& rgb) { return Grey(rgb, first.g + kGreyGained, 255); }, NowMs() + 2000, 10,
      &last) >= 0;
  const bool ended = EndLumivo(pid);
  if (!measured) return {Failed(what, "the clip never played in Lumivo's window")};
  if (!played) return {Failed(what, "playback did not go on for the whole time")};
  if (!ended) return {Failed(what, "Lumivo or its player did not end on SIGTERM")};
  const double cpu = cpuAfter - cpuBefore, wall = wallAfter - wallBefore;
  // Half of the 0.65 % a fixed-rate drain of the pipe cost.
  constexpr double kBound = 0.0033;
  const bool held = cpu / wall <= kBound;
  return {{what, Ms(cpu) + " (" + Percent(cpu / wall) + " of one core)", "wall " + Ms(wall), "",
           std::string("at most 0.33 %: ") + (held ? "held" : "NOT HELD"), !held}};
}

namespace {

constexpr double kQuietMs = 10000;

// How often Lumivo was woken over kQuietMs; -1 when it could not be read.
long WakeUps(pid_t pid) {
  long before = 0, after = 0;
  if (!ContextSwitches(pid, before)) return -1;
  const double start = NowMs();
  while (NowMs() - start < kQuietMs && Running(pid)) poll(nullptr, 0, 100);
  if (!ContextSwitches(pid, after)) return -1;
  return after - before;
}

Figure WakeUpFigure(const std::string& what, long wakeUps, const std::string& failure) {
  if (!failure.empty()) return Failed(what, failure);
  const bool held = wakeUps == 0;
  return {what, std::to_string(wakeUps), "none", "", std::string("none: ") + (held ? "held" : "NOT HELD"), !held};
}

}  // namespace

std::vector<Figure> WakeUpFigures(ScreenWatch& screen, const Programs& programs) {
  const char* restWhat = "Lumivo's wake-ups (context switches of all its threads) in 10 s at rest, no file open";
  const char* pausedWhat = "The same while the clock clip is paused (P), the picture standing still throughout";
  std::vector<Figure> figures;
  {
    screen.Forget();
    std::string failure;
    long wakeUps = -1;
    pid_t pid = 0;
    if (!Start({programs.lumivo}, pid)) {
      failure = "Lumivo did not start";
    } else {
      const unsigned long window = screen.WaitForMap(pid, NowMs() + 20000);
      // Past the first picture's work: the history read after it.
      poll(nullptr, 0, 2000);
      wakeUps = window ? WakeUps(pid) : -1;
      if (!window) failure = "its window never showed";
      else if (wakeUps < 0) failure = "its threads could not be read";
      if (!EndLumivo(pid) && failure.empty()) failure = "Lumivo did not end on SIGTERM";
    }
    figures.push_back(WakeUpFigure(restWhat, wakeUps, failure));
  }
  {
    screen.Forget();
    std::string failure;
    long wakeUps = -1;
    pid_t pid = 0;
    if (!FreshHistory()) {
      failure = "no state folder";
    } else if (!Start({programs.lumivo, programs.media + kClip}, pid)) {
      failure = "Lumivo did not start";
    } else {
      const double begin = NowMs();
      const unsigned long window = screen.WaitForMap(pid, begin + 20000);
      const double playing =
          window ? screen.WaitForPixel(window, Centre, [](const Rgb& rgb) { return Grey(rgb, kPlayingGrey, kEarlyGrey); },
                                       begin + 30000, 10)
                 : -1;
      Box box;
      Rgb before, after;
      int x = 0, y = 0;
      if (playing < 0 || !screen.PressKey(window, "p")) {
        failure = "the clip never played in Lumivo's window";
      } else {
        // The pause is answered, the caption changed and the strip drawn.
        poll(nullptr, 0, 2000);
        const bool placed = screen.BoxOf(window, box);
        Centre(box, x, y);
        const bool read = placed && screen.PixelAt(x, y, before);
        wakeUps = WakeUps(pid);
        if (!read || !screen.PixelAt(x, y, after)) failure = "the picture could not be read";
        else if (before.g != after.g) failure = "the picture moved: the clip was not paused";
        else if (wakeUps < 0) failure = "its threads could not be read";
      }
      if (!EndLumivo(pid) && failure.empty()) failure = "Lumivo or its player did not end on SIGTERM";
    }
    figures.push_back(WakeUpFigure(pausedWhat, wakeUps, failure));
  }
  return figures;
}

}  // namespace bench
