// A clip's end to the idle caption: the player's own exit, read from /proc
// every millisecond, against Lumivo's title leaving the clip's name.
#include <poll.h>

#include <string>

#include "LinuxBenches.h"
#include "Processes.h"

namespace bench {

namespace {

// 0.6 s: the play run ends by itself soon after it starts.
constexpr char kClip[] = "flv1_320x240.flv";
constexpr int kRuns = 10;
constexpr double kBoundMs = 30;
constexpr double kPatienceMs = 20000;

// From the player's exit to the title without the clip's name; -1 and a
// reason when it could not be read.
double OneEnd(ScreenWatch& screen, const Programs& programs, std::string& failure) {
  if (!FreshHistory()) {
    failure = "no state folder";
    return -1;
  }
  screen.Forget();
  const double begin = NowMs();
  pid_t pid = 0;
  if (!Start({programs.lumivo, programs.media + kClip}, pid)) {
    failure = "Lumivo did not start";
    return -1;
  }
  double took = -1;
  const unsigned long window = screen.WaitForMap(pid, begin + kPatienceMs);
  pid_t player = 0;
  while (window && !player && NowMs() - begin < kPatienceMs) {
    player = PlayRunOf(pid);
    if (!player) poll(nullptr, 0, 1);
  }
  std::string title;
  if (!player) {
    failure = "no play run came";
  } else {
    while (Running(player) && NowMs() - begin < kPatienceMs) poll(nullptr, 0, 1);
    const double ended = NowMs();
    if (Running(player)) failure = "the clip did not end";
    while (failure.empty() && NowMs() - ended < kPatienceMs) {
      if (!screen.TitleOf(window, title)) {
        failure = "Lumivo's window went";
      } else if (title.find(kClip) == std::string::npos) {
        took = NowMs() - ended;
        break;
      }
      poll(nullptr, 0, 1);
    }
    if (failure.empty() && took < 0) failure = "the title kept the clip's name: " + title;
  }
  if (!EndLumivo(pid) && failure.empty()) failure = "Lumivo did not end on SIGTERM";
  return failure.empty() ? took : -1;
}

}  // namespace

std::vector<Figure> EndFigures(ScreenWatch& screen, const Programs& programs) {
  const std::string what = "A clip's end to the idle caption: from the player's exit to Lumivo's title without the "
                           "clip's name (0.6 s clip, median of " + std::to_string(kRuns) + ")";
  std::vector<double> ends;
  std::string failure;
  for (int i = 0; i < kRuns && failure.empty(); ++i) {
    const double took = OneEnd(screen, programs, failure);
    if (took >= 0) ends.push_back(took);
  }
  if (!failure.empty()) return {Failed(what, failure)};
  const bool held = Median(ends) <= kBoundMs;
  return {{what, MsSpread(ends), "the player's exit, read from /proc every 1 ms", "",
           std::string("at most 30 ms: ") + (held ? "held" : "NOT HELD"), !held}};
}

}  // namespace bench
