// A whole open from the command line, until the clip's first frame is on
// screen: lumivo <clip> against the floor a front-end cannot go under, a
// bare GTK window's start and the player's start into that window with
// Lumivo's own play arguments. The identify run is measured and shown: it
// runs beside the play run and costs the open nothing of its own.
#include <unistd.h>

#include <string>

#include "LinuxBenches.h"
#include "PlayerArguments.h"
#include "Processes.h"

namespace bench {

namespace {

constexpr int kRuns = 15;
constexpr double kPatienceMs = 30000;
// Fine against an open of several hundred ms, and light on the X server.
constexpr double kPollMs = 2;
// The clip's size: the bare window is what Lumivo's video area becomes.
constexpr char kClip[] = "flv1_red_blue_640x480.flv";
constexpr int kClipWidth = 640;
constexpr int kClipHeight = 480;

// Red on the left half, blue on the right: no idle window, menu or black
// background reads as this.
bool Red(const Rgb& rgb) { return rgb.r >= 200 && rgb.g <= 60 && rgb.b <= 60; }

// A quarter in from the left and half-way down: inside the video area of
// both windows, between Lumivo's menu bar and its strip.
void RedSpot(const Box& box, int& x, int& y) {
  x = box.left + box.width / 4;
  y = box.top + box.height / 2;
}

double LumivoOpen(ScreenWatch& screen, const Programs& programs, const std::string& clip, std::string& failure) {
  screen.Forget();
  const double begin = NowMs();
  pid_t pid = 0;
  if (!FreshHistory() || !Start({programs.lumivo, clip}, pid)) {
    failure = "Lumivo did not start";
    return -1;
  }
  const unsigned long window = screen.WaitForMap(pid, begin + kPatienceMs);
  // The window's box at the reading that saw the frame.
  Box seenIn;
  const auto spot = [&seenIn](const Box& box, int& x, int& y) {
    seenIn = box;
    RedSpot(box, x, y);
  };
  const double at = window ? screen.WaitForPixel(window, spot, Red, begin + kPatienceMs, kPollMs) : -1;
  if (!EndLumivo(pid)) failure = "Lumivo or its player did not end on SIGTERM";
  if (at < 0) {
    failure = "the clip never showed in Lumivo's window";
  } else if (seenIn.width != kClipWidth || seenIn.height < kClipHeight) {
    failure = "the first frame showed in a window of " + std::to_string(seenIn.width) + "x" +
              std::to_string(seenIn.height) + ", before it had the video's size";
  }
  return at - begin;
}

struct Floor {
  double window = 0;
  double identify = 0;
  double player = 0;
};

bool BareOpen(ScreenWatch& screen, const Programs& programs, const std::string& clip, Floor& floor,
              std::string& failure) {
  const Shown host = StartUntilDrawn(
      screen, {programs.bareWindow, std::to_string(kClipWidth), std::to_string(kClipHeight)});
  floor.window = host.ms;
  floor.identify = host.ok ? RunToEnd(lumivo::ProbeArguments(programs.player, clip)) : -1;
  double at = -1, begin = 0;
  pid_t player = 0;
  int input = -1;
  if (floor.identify >= 0) {
    begin = NowMs();
    // Its slave input stays open, as Lumivo's does, until it is ended.
    if (Start(lumivo::PlayArguments(programs.player, host.window, clip), player, &input)) {
      at = screen.WaitForPixel(host.window, RedSpot, Red, begin + kPatienceMs, kPollMs);
    }
  }
  floor.player = at - begin;
  if (input >= 0) close(input);
  if (player > 0) End(player, 10000);
  if (host.pid > 0) End(host.pid, 10000);
  if (!host.ok) failure = "the bare window did not show";
  else if (floor.identify < 0) failure = "the identify run failed";
  else if (at < 0) failure = "the clip never showed in the bare window";
  return failure.empty();
}

}  // namespace

std::vector<Figure> OpenFigures(ScreenWatch& screen, const Programs& programs) {
  const char* what =
      "A whole open: `lumivo clip` until the clip's first frame is on screen (640x480 FLV1; median of 15; lowest to "
      "highest)";
  const char* bareWhat = "The same open against the player's runs one after the other: identify + start into the bare window";
  const std::string clip = programs.media + kClip;
  std::vector<double> opens, floors, windows, identifies, players, runsAlone;
  std::string failure;
  for (int i = 0; i <= kRuns && failure.empty(); ++i) {
    Floor floor;
    double open = -1;
    if (i % 2 && !BareOpen(screen, programs, clip, floor, failure)) break;
    open = LumivoOpen(screen, programs, clip, failure);
    if (i % 2 == 0 && failure.empty()) BareOpen(screen, programs, clip, floor, failure);
    if (i == 0 || !failure.empty()) continue;  // the first of each warms the caches
    opens.push_back(open);
    floors.push_back(floor.window + floor.player);
    windows.push_back(floor.window);
    identifies.push_back(floor.identify);
    players.push_back(floor.player);
    runsAlone.push_back(floor.identify + floor.player);
  }
  if (!failure.empty()) return {Failed(what, failure)};
  const std::string parts = "bare window shown " + Ms(Median(windows)) +
                            " + player's start into it to the first frame " + Ms(Median(players)) +
                            " (its identify run alone: " + Ms(Median(identifies)) + ")";
  return {
      Compared(what + std::string(", the window at the video's size when it shows"), MsSpread(opens),
               parts + ": " + MsSpread(floors), Median(opens) / Median(floors), 1.2),
      {bareWhat, MsSpread(opens), MsSpread(runsAlone), Times(Median(opens) / Median(runsAlone)), "", false},
  };
}

}  // namespace bench
