#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "Benches.h"
#include "Commands.h"
#include "PlayForms.h"

namespace bench {

Figure RealPlayerFigure(lumivo::TPlayForm& form) {
  const char* what =
      "With the real player: from the open dialog's close to the player's window in the client area (median of 10)";
  const std::wstring folder = BinDir() + L"benchplayer";
  const std::wstring clip = folder + L"\\clip.flv";
  if (GetFileAttributesW((folder + L"\\mplayer.exe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    return {what, "not measured: this build has no real player (scripts/build-player.sh)", "", "", "", false};
  }
  // The open flow right after the dialog returns, on a folder of its own
  // that holds the real player.
  const std::wstring savedAppDir = lumivo::AppDir;
  lumivo::AppDir = folder + L"\\";
  const std::wstring probeLine = lumivo::BuildProbeCommandLine(lumivo::AppDir, clip);
  const std::wstring hostLine = L"\"" + BinDir() + L"bare_host.exe\" \"" + folder + L"\" \"" + clip + L"\"";
  std::vector<double> opens, floors;
  std::string failure;
  for (int i = 0; i <= 10 && failure.empty(); ++i) {
    // The floor first every other time, so that neither always runs in the
    // other's wake.
    double identify = 0, host = 0;
    const auto floor = [&] {
      identify = RunAndRead(probeLine);
      std::string printed;
      RunAndRead(hostLine, nullptr, &printed);
      host = printed.empty() ? -1 : std::atof(printed.c_str());
    };
    if (i % 2) floor();
    MakeIdleWindow(form);
    const double open = OpenUntilPlayerWindow(form, clip, 30000);
    StopAndWait(form);
    MakeIdleWindow(form);
    if (i % 2 == 0) floor();
    if (std::getenv("LUMIVO_BENCH_SAMPLES")) std::fprintf(stderr, "real open %.1f identify %.1f host %.1f\n", open, identify, host);
    if (open < 0) failure = "its window never came into Lumivo's";
    if (identify < 0 || host < 0) failure = "it did not run bare";
    if (i == 0) continue;  // the first of each warms the caches
    opens.push_back(open);
    floors.push_back(identify + host);
  }
  lumivo::AppDir = savedAppDir;
  if (!failure.empty()) return Failed(what, failure);
  const double open = Median(opens), floor = Median(floors);
  return Compared(what, Ms(open), "its own identify run + its start into a bare host (bare_host.exe): " + Ms(floor),
                  open / floor, 1.1);
}

}  // namespace bench
