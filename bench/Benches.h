// The benchmarks; each gives its lines of the table.
#pragma once
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace lumivo {
class TPlayForm;
}

namespace bench {

// lumivo.exe against bare_window.exe: start-up to a shown window, private
// memory once idle; the size of lumivo.exe (and of the 32-bit one, when its
// path is given) and what its icon costs.
std::vector<Figure> ProcessFigures(const std::wstring& lumivo32);

// Lumivo's own work around the player, in this process on a real main
// window: a whole open, CPU time while probing, a forwarded key, a 50 MB
// probe output, and an open with the real player.
std::vector<Figure> PlayerFigures();

// An open with the real player (bin\benchplayer\mplayer.exe, when the build
// had one): until its window is in the client area, against its own
// identify run and its own start into a bare host (bare_host.exe).
Figure RealPlayerFigure(lumivo::TPlayForm& form);
// With the real player: Lumivo's own CPU while it plays, and a command's
// time to the player's answer in the menu.
std::vector<Figure> HearingFigures(lumivo::TPlayForm& form);

// Reading a history of 1000 entries as the window does after its first
// picture, against reading the same file's bytes alone.
std::vector<Figure> HistoryFigures();

// Shared by the player benchmarks.
// Back to the idle window's 640x360 video area, the strip under it, painted.
void MakeIdleWindow(lumivo::TPlayForm& form);
// Stops playback and waits until the player process is really gone, so that
// its end does not run into the next measurement.
void StopAndWait(lumivo::TPlayForm& form);
// Milliseconds from the start of the open flow to a window of the player
// inside the main window's client area; -1 when none came.
double OpenUntilPlayerWindow(lumivo::TPlayForm& form, const std::wstring& file, double patienceMs);
// Milliseconds CreateProcessW takes to start commandLine as the play run is
// started (no console, no standard handles); the process is then ended.
double BareStart(const std::wstring& commandLine, const std::wstring& folder);

}  // namespace bench
