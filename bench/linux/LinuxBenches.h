// The Linux benchmarks; each gives its lines of the table.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ScreenWatch.h"

namespace bench {

// What is measured and the floors it stands beside.
struct Programs {
  std::string lumivo;
  // bench/linux/bare_gtk_window.c
  std::string bareWindow;
  // mplayer as Lumivo finds it, on PATH.
  std::string player;
  // tests/fixtures/media, with its trailing slash.
  std::string media;
};

// lumivo (no file) against the bare GTK window of the same size: start-up
// to the first picture, private memory once idle.
std::vector<Figure> StartFigures(ScreenWatch& screen, const Programs& programs);
// `lumivo clip` until the clip's first frame is on screen, against the bare
// window's start, the player's identify run and its start into that window.
std::vector<Figure> OpenFigures(ScreenWatch& screen, const Programs& programs);
// Lumivo's own CPU while the player plays.
std::vector<Figure> PlayingFigures(ScreenWatch& screen, const Programs& programs);
// Play/Pause to the button's caption on screen, each way, against the
// player's own answer to a bare program.
std::vector<Figure> PauseFigures(ScreenWatch& screen, const Programs& programs);
// How often Lumivo is woken in 10 s at rest and while a clip is paused:
// nothing of it should poll.
std::vector<Figure> WakeUpFigures(ScreenWatch& screen, const Programs& programs);
// A clip's end to the idle caption, against the player's exit.
std::vector<Figure> EndFigures(ScreenWatch& screen, const Programs& programs);

// Reading a history of 1000 entries as the window does after its first
// picture, against reading the same file's bytes alone.
std::vector<Figure> HistoryFigures();

// Shared by the benchmarks.
// A program started and its top-level window's first picture.
struct Shown {
  bool ok = false;
  pid_t pid = 0;
  unsigned long window = 0;
  Box box;
  // From the start to the first picture.
  double ms = 0;
};
// Starts words and waits for the first top-level window of that process to
// be mapped and then drawn: the pixel at its centre is no longer the empty
// screen's (GTK gives the server no background to fill it with, so that
// pixel changes only when the program has painted).
Shown StartUntilDrawn(ScreenWatch& screen, const std::vector<std::string>& words);
// Ends a Lumivo and the player it runs; false when either had to be killed
// or the player outlived it.
bool EndLumivo(pid_t pid);
// A history of its own for the programs started next: a clip starts at its
// beginning, not where an earlier run (or the user) left it.
bool FreshHistory();

}  // namespace bench
