// Checks an installed Lumivo with the player its package shipped: opens a
// real file through the open dialog and waits for the video size and the
// player's window inside Lumivo's video area, then closes Lumivo and finds
// no player left. Prints PASS or FAIL lines; exit code 0 only on PASS.
// Usage: installed_open.exe <installed lumivo.exe> <media file> <video area w> <video area h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "LumivoRun.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "WindowRects.h"

namespace {

constexpr uint32_t kPatienceMs = 60000;
int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  std::fflush(stdout);
  if (!ok) ++failures;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace lumivo::realplayer;
  if (argc != 5) {
    std::printf("usage: installed_open.exe <lumivo.exe> <media> <video area width> <video area height>\n");
    return 2;
  }
  const int width = _wtoi(argv[3]), height = _wtoi(argv[4]);
  LumivoRun lumivo;
  Check(lumivo.Start(argv[1], kPatienceMs), "the installed Lumivo shows its window");
  if (failures) return 1;
  Check(lumivo.OpenThroughTheDialog(argv[2], kPatienceMs), "the open dialog takes the file");
  const HWND videoArea = winetest::VideoAreaOf(lumivo.MainWindow());
  Check(videoArea != nullptr, "Lumivo's window has a video area");
  winetest::Bounds area;
  const bool sized = winetest::PumpUntil(
      [&] {
        area = winetest::ChildBounds(videoArea);
        return videoArea && area.width == width && area.height == height;
      },
      kPatienceMs);
  const winetest::Bounds client = winetest::ClientBounds(lumivo.MainWindow());
  std::printf("video area: %dx%d at %d,%d; client area: %dx%d\n", area.width, area.height, area.left, area.top,
              client.width, client.height);
  Check(sized, "the probe through the shipped player sized the video area to the video");
  // The strip's rows come under it.
  Check(area.left == 0 && area.top == 0 && client.width == area.width && client.height > area.height,
        "the video area lies at the top of the client area, with room under it");
  DWORD playerId = 0;
  const HWND video = lumivo.WaitForPlayerWindow(playerId, kPatienceMs);
  Check(video != nullptr, "the shipped player's window appears inside Lumivo's");
  if (video) {
    RECT rect = {};
    GetWindowRect(video, &rect);
    MapWindowPoints(nullptr, videoArea, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("player's window: %ld,%ld %ldx%ld in the video area\n", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
    Check(rect.left >= 0 && rect.top >= 0 && rect.right <= area.width && rect.bottom <= area.height,
          "it lies in the video area");
  }
  HANDLE player = playerId ? OpenProcess(SYNCHRONIZE, FALSE, playerId) : nullptr;
  PostMessageW(lumivo.MainWindow(), WM_CLOSE, 0, 0);
  Check(WaitForSingleObject(lumivo.Process(), kPatienceMs) == WAIT_OBJECT_0, "Lumivo closes");
  if (player) {
    Check(WaitForSingleObject(player, kPatienceMs) == WAIT_OBJECT_0, "its player ends with it");
    CloseHandle(player);
  }
  std::printf("%s\n", failures ? "FAIL" : "PASS");
  return failures ? 1 : 0;
}
