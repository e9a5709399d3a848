// Lumivo's figures under Wine, each against a floor measured in the same run,
// printed as a Markdown table. Run by hand: bash scripts/bench.sh
#include <windows.h>

#include <cstdio>

#include "Application.h"
#include "Benches.h"

int main() {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetTitle(L"Lumivo");

  std::vector<bench::Figure> figures = bench::ProcessFigures();
  for (const bench::Figure& f : bench::PlayerFigures()) figures.push_back(f);

  std::printf("| Figure | Lumivo | Floor (same run) | Ratio |\n|---|---|---|---|\n");
  bool failed = false;
  for (const bench::Figure& f : figures) {
    std::printf("| %s | %s | %s | %s |\n", f.what.c_str(), f.lumivo.c_str(), f.floor.c_str(), f.ratio.c_str());
    failed = failed || f.lumivo == "failed";
  }
  return failed ? 1 : 0;
}
