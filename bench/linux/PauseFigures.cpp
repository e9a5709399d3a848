// Play/Pause from the key to the button's new caption on screen, each way,
// against the player's own answer to the same command: a bare program that
// writes it to the same mplayer, with Lumivo's play arguments, and reads
// the answer.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "LinuxBenches.h"
#include "PlaybackStrip.h"
#include "PlayerArguments.h"
#include "Processes.h"

namespace bench {

namespace {

constexpr char kClip[] = "flv1_clock_80x60.flv";
constexpr int kPressesEachWay = 10;
constexpr double kPatienceMs = 5000;
// Between presses: the player has acted and the strip is drawn.
constexpr int kSettleMs = 400;
// Xvfb's resolution, as Lumivo lays out its strip.
constexpr int kDpi = 96;
constexpr double kSlackMs = 20;

// The Play/Pause button: the strip's first control, at the window's bottom.
Box PlayButton(const Box& window) {
  const lumivo::StripLayout layout = lumivo::LayOutStrip(window.width, kDpi, 0);
  const int stripTop = window.top + window.height - lumivo::StripHeight(kDpi);
  return Box{window.left + layout.play.left, stripTop + layout.play.top, layout.play.width, layout.play.height};
}

// From the key to the first change of the button's pixels; -1 if none came.
double LumivoPress(ScreenWatch& screen, unsigned long window, const Box& button) {
  unsigned long long before = 0, now = 0;
  if (!screen.RegionPrint(button, before)) return -1;
  const double begin = NowMs();
  if (!screen.PressKey(window, "p")) return -1;
  while (NowMs() - begin < kPatienceMs) {
    if (screen.RegionPrint(button, now) && now != before) return NowMs() - begin;
    poll(nullptr, 0, 1);
  }
  return -1;
}

// Waits for a line starting with `prefix` in what the player writes; the
// time it took, or -1.
double AwaitLine(int output, std::string& pending, const std::string& prefix, double begin) {
  char buffer[4096];
  while (NowMs() - begin < kPatienceMs) {
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      if (pending.compare(0, prefix.size(), prefix) == 0) {
        const double at = NowMs() - begin;
        pending.erase(0, end + 1);
        return at;
      }
    }
    pollfd wait = {output, POLLIN, 0};
    poll(&wait, 1, 5);
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got > 0) pending.append(buffer, static_cast<size_t>(got));
    if (got == 0) return -1;
  }
  return -1;
}

// The player's answer to Play/Pause from a bare program, each way.
bool BareAnswers(ScreenWatch& screen, const Programs& programs, std::vector<double>& toPaused,
                 std::vector<double>& toPlaying, std::string& failure) {
  const Shown host = StartUntilDrawn(screen, {programs.bareWindow, "80", "60"});
  pid_t player = 0;
  int input = -1, output = -1;
  const std::string clip = programs.media + kClip;
  if (!host.ok || !Start(lumivo::PlayArguments(programs.player, host.window, clip), player, &input, &output)) {
    failure = "the player did not start in a bare window";
  } else {
    fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
    std::string pending;
    const std::string ask = "pausing_keep_force get_property pause\n";
    // Playing once it answers.
    if (write(input, ask.data(), ask.size()) < 0 || AwaitLine(output, pending, "ANS_pause=no", NowMs()) < 0) {
      failure = "the player never answered";
    }
    const std::string command = "pause\n" + ask;
    for (int i = 0; i < 2 * kPressesEachWay && failure.empty(); ++i) {
      poll(nullptr, 0, kSettleMs);
      pending.clear();
      const double begin = NowMs();
      if (write(input, command.data(), command.size()) < 0) break;
      const double took = AwaitLine(output, pending, i % 2 ? "ANS_pause=no" : "ANS_pause=yes", begin);
      if (took < 0) failure = "the player did not answer a pause";
      (i % 2 ? toPlaying : toPaused).push_back(took);
    }
  }
  if (input >= 0) close(input);
  if (output >= 0) close(output);
  if (player > 0) End(player, 10000);
  if (host.pid > 0) End(host.pid, 10000);
  return failure.empty();
}

}  // namespace

std::vector<Figure> PauseFigures(ScreenWatch& screen, const Programs& programs) {
  const std::string what = "Play/Pause (P) to the button's new caption on screen, the clock clip playing (median of " +
                           std::to_string(kPressesEachWay) + ")";
  const std::string paused = what + ": to paused", playing = what + ": to playing";
  std::vector<double> lumivoPaused, lumivoPlaying, barePaused, barePlaying;
  std::string failure;
  BareAnswers(screen, programs, barePaused, barePlaying, failure);

  screen.Forget();
  const double begin = NowMs();
  pid_t pid = 0;
  if (failure.empty() && (!FreshHistory() || !Start({programs.lumivo, programs.media + kClip}, pid))) {
    failure = "Lumivo did not start";
  }
  const unsigned long window = pid > 0 ? screen.WaitForMap(pid, begin + 20000) : 0;
  Box box;
  if (failure.empty() && !window) failure = "Lumivo's window never showed";
  if (failure.empty()) {
    // A key first, so that the focus ring it brings is not taken for the
    // caption.
    screen.PressKey(window, "Shift_L");
    // Playing, in the window sized for the clip.
    poll(nullptr, 0, 3000);
    if (!screen.BoxOf(window, box)) failure = "Lumivo's window went";
  }
  if (failure.empty()) {
    const Box button = PlayButton(box);
    for (int i = 0; i < 2 * kPressesEachWay && failure.empty(); ++i) {
      poll(nullptr, 0, kSettleMs);
      const double took = LumivoPress(screen, window, button);
      if (took < 0) failure = "the button's caption did not change";
      (i % 2 ? lumivoPlaying : lumivoPaused).push_back(took);
    }
  }
  if (pid > 0 && !EndLumivo(pid) && failure.empty()) failure = "Lumivo or its player did not end on SIGTERM";
  if (!failure.empty()) return {Failed(paused, failure)};
  const auto figure = [](const std::string& name, const std::vector<double>& ours, const std::vector<double>& bare) {
    const double lumivo = Median(ours), floor = Median(bare);
    const bool held = lumivo <= floor + kSlackMs;
    return Figure{name, MsSpread(ours), "the player's own answer to a bare program (same clip and arguments): " +
                                            MsSpread(bare),
                  (lumivo >= floor ? "+" : "") + Ms(lumivo - floor), std::string("at most the floor + 20 ms: ") + (held ? "held" : "NOT HELD"),
                  !held};
  };
  return {figure(paused, lumivoPaused, barePaused), figure(playing, lumivoPlaying, barePlaying)};
}

}  // namespace bench
