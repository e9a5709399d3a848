#!/usr/bin/env bash
# Makes the README's pictures: builds Lumivo for 64-bit Windows if needed,
# runs it under Wine inside Xvfb with the in-tree stand-in player, and saves
# each window, cropped, into docs/screenshots/: idle.png, playback.png,
# fullscreen.png (scaled to half) and about.png.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/win64)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fixture="$root/tests/fixtures/media/flv1_320x240.flv"

# Inside Xvfb: drives the program from outside, as a user would.
shoot() {
  local bin="$1" out="$2" pid main box
  # Wait up to $1 seconds for a visible window whose name matches $2.
  find_window() { timeout "$1" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1; }
  # A key that closes or opens a window stays down unless released.
  press() { xdotool key --delay 150 "$@"; xdotool keyup "$@"; }
  # crop WINDOW FILE [RESIZE]: the window's rectangle out of the whole screen.
  crop() {
    # shellcheck disable=SC2034  # set by --shell, not all used
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage ${3:+-resize "$3"} "$out/$2"
    echo "screenshot: $out/$2 (${WIDTH}x${HEIGHT})"
  }
  die() { echo "screenshots: $*" >&2; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; exit 1; }

  cd "$bin"
  wine lumivo.exe </dev/null >/dev/null 2>&1 &
  pid=$!
  main=$(find_window 60 '^Lumivo - ')
  [[ -n "$main" ]] || die "the Lumivo window did not appear"
  sleep 1
  crop "$main" idle.png

  # Play while idle opens the open dialog; its file name box has the focus.
  press p
  box=$(find_window 20 '^Open$')
  [[ -n "$box" ]] || die "P did not open the open dialog"
  sleep 0.5
  xdotool type --delay 20 "$(winepath -w "$fixture")"
  press Return
  find_window 20 "flv1_320x240\\.flv" >/dev/null || die "playback did not start"
  sleep 2  # the stand-in draws a few frames
  crop "$main" playback.png

  press f
  sleep 1.5
  crop "$main" fullscreen.png 50%
  press Escape
  sleep 1

  # Keyboard only: F10 enters the menu bar, two steps right is Help, Down
  # opens it on About. The menu opens asynchronously, so wait before Return.
  press s
  sleep 0.5
  press F10 Right Right Down
  sleep 0.5
  press Return
  box=$(find_window 10 '^About$')
  [[ -n "$box" ]] || die "Help > About did not open"
  sleep 0.5
  crop "$box" about.png
  press Return
  sleep 0.5

  xdotool key --window "$main" alt+F4 2>/dev/null || true
  xdotool keyup alt+F4 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && die "Lumivo did not close on Alt+F4"
  wait "$pid" || true
}

if [[ "${1:-}" == --inside ]]; then
  shift
  shoot "$@"
  exit
fi

cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
build="$(mkdir -p "${1:-build/win64}" && cd "${1:-build/win64}" && pwd)"
out="$root/docs/screenshots"
bash scripts/setup.sh >/dev/null
[[ -f "$build/CMakeCache.txt" ]] ||
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" --target lumivo standin_player >/dev/null

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
lumivo_wine_prefix "$build"
mkdir -p "$out"
lumivo_wine_run bash "$root/scripts/screenshots.sh" --inside "$build/bin" "$out"
