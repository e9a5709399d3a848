// Lumivo's figures on Linux, each against a floor measured in the same run
// and the bound it is held to; printed as a Markdown table. Exits 1 when a
// figure failed or missed its bound. Needs an X server of its own (Xvfb):
// other windows would be in the pictures it reads.
// Run by hand: bash scripts/bench.sh --linux
// Usage: lumivo_linux_bench <lumivo> <media folder> [--only <group,...>]
//   groups: process, real, hear, history
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "LinuxBenches.h"
#include "Processes.h"

namespace {

// bare_gtk_window is built beside us.
std::string OwnFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, length > 0 ? static_cast<size_t>(length) : 0);
  return self.substr(0, self.rfind('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lumivo_linux_bench <lumivo> <media folder> [--only <group,...>]\n");
    return 2;
  }
  for (int i = 3; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--only") == 0) bench::SelectGroups(argv[++i]);
  }
  bench::Programs programs;
  programs.lumivo = argv[1];
  programs.media = std::string(argv[2]) + "/";
  programs.bareWindow = OwnFolder() + "bare_gtk_window";
  programs.player = bench::OnPath("mplayer");
  bench::ScreenWatch screen;
  if (!screen.Open()) {
    std::fprintf(stderr, "lumivo_linux_bench: cannot open the display\n");
    return 2;
  }
  if (programs.player.empty()) {
    std::fprintf(stderr, "lumivo_linux_bench: no mplayer on PATH\n");
    return 2;
  }

  std::vector<bench::Figure> figures;
  const auto add = [&figures](const std::vector<bench::Figure>& more) {
    figures.insert(figures.end(), more.begin(), more.end());
  };
  if (bench::Wanted("process")) add(bench::StartFigures(screen, programs));
  if (bench::Wanted("real")) add(bench::OpenFigures(screen, programs));
  if (bench::Wanted("hear")) add(bench::PlayingFigures(screen, programs));
  if (bench::Wanted("hear")) add(bench::WakeUpFigures(screen, programs));
  if (bench::Wanted("hear")) add(bench::PauseFigures(screen, programs));
  if (bench::Wanted("hear")) add(bench::EndFigures(screen, programs));
  if (bench::Wanted("history")) add(bench::HistoryFigures());

  return bench::PrintTable(figures);
}
