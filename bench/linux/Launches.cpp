// Starting a program until its window shows, and ending Lumivo with its player.
#include <stdlib.h>

#include "LinuxBenches.h"
#include "Processes.h"

namespace bench {

namespace {
// Generous: a start that takes this long has failed.
constexpr double kPatienceMs = 20000;
}  // namespace

Shown StartUntilDrawn(ScreenWatch& screen, const std::vector<std::string>& words) {
  Shown shown;
  screen.Forget();
  const double begin = NowMs();
  if (!Start(words, shown.pid)) return shown;
  shown.window = screen.WaitForMap(shown.pid, begin + kPatienceMs);
  if (shown.window == 0 || !screen.BoxOf(shown.window, shown.box)) return shown;
  const Rgb empty = screen.EmptyScreen();
  const auto centre = [](const Box& box, int& x, int& y) {
    x = box.left + box.width / 2;
    y = box.top + box.height / 2;
  };
  const auto painted = [&empty](const Rgb& rgb) { return rgb.r != empty.r || rgb.g != empty.g || rgb.b != empty.b; };
  const double at = screen.WaitForPixel(shown.window, centre, painted, begin + kPatienceMs, 1);
  shown.ok = at >= 0;
  shown.ms = at - begin;
  return shown;
}

bool EndLumivo(pid_t pid) {
  // Looked up first: once Lumivo is gone its player would have no parent.
  const pid_t player = ChildNamed(pid, "mplayer");
  bool clean = End(pid, 10000);
  if (player != 0 && Running(player)) {
    clean = false;
    End(player, 2000);
  }
  return clean;
}

bool FreshHistory() {
  char state[] = "/tmp/lumivo-bench-state-XXXXXX";
  return mkdtemp(state) && setenv("XDG_STATE_HOME", state, 1) == 0;
}

}  // namespace bench
