// The benchmarks; each gives its lines of the table.
#pragma once
#include <vector>

#include "BenchSupport.h"

namespace bench {

// lumivo.exe against bare_window.exe: start-up to a shown window, file
// size, private memory once idle.
std::vector<Figure> ProcessFigures();

// Lumivo's own work around the player, in this process on a real main
// window: the open path, CPU time while probing, a forwarded key, a 50 MB
// probe output.
std::vector<Figure> PlayerFigures();

}  // namespace bench
