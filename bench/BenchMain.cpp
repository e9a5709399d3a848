// Lumivo's figures under Wine, each against a floor measured in the same run
// and, where it has one, the bound it is held to; printed as a Markdown
// table. Exits 1 when a figure failed or missed its bound.
// Run by hand: bash scripts/bench.sh
// Usage: lumivo_bench.exe [--win32 <32-bit lumivo.exe>] [--only <group,...>]
//   groups: process, open, cpu, key, drain, real, hear, history
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "Application.h"
#include "Benches.h"

int wmain(int argc, wchar_t** argv) {
  std::wstring lumivo32;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::wcscmp(argv[i], L"--win32") == 0) lumivo32 = argv[++i];
    if (std::wcscmp(argv[i], L"--only") == 0) {
      std::string groups;
      for (const wchar_t* c = argv[++i]; *c; ++c) groups += static_cast<char>(*c);
      bench::SelectGroups(groups);
    }
  }
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetTitle(L"Lumivo");

  std::vector<bench::Figure> figures;
  if (bench::Wanted("process")) figures = bench::ProcessFigures(lumivo32);
  for (const bench::Figure& f : bench::PlayerFigures()) figures.push_back(f);
  if (bench::Wanted("history")) {
    for (const bench::Figure& f : bench::HistoryFigures()) figures.push_back(f);
  }

  return bench::PrintTable(figures);
}
