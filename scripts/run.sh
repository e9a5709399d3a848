#!/usr/bin/env bash
# Builds Lumivo for 64-bit Windows and starts it under Wine.
# With a display it runs until you close it. Without one it starts inside
# Xvfb, saves a screenshot of the idle window, closes it and exits.
# mplayer.exe beside it is the in-tree stand-in player (the demo player).
# Usage: scripts/run.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL=2
build="$root/build/win64"

bash scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" --target lumivo standin_player

source scripts/wine-env.sh
lumivo_wine_prefix "$build"

bin="$build/bin"
for exe in lumivo.exe mplayer.exe; do
  [[ -f "$bin/$exe" ]] || { echo "run: $bin/$exe was not built" >&2; exit 1; }
done

if [[ -n "${DISPLAY:-}" ]]; then
  cd "$bin"
  exec wine lumivo.exe
fi

shots="$root/build/screenshots"
mkdir -p "$shots"
export LUMIVO_BIN="$bin" LUMIVO_SHOT="$shots/lumivo-idle.png"
# shellcheck disable=SC2016  # expanded by the inner shell
lumivo_wine_run bash -c '
  set -u
  cd "$LUMIVO_BIN"
  wine lumivo.exe </dev/null >/dev/null 2>&1 &
  pid=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name "^Lumivo - " | head -n 1)
  if [[ -z "$win" ]]; then
    echo "run: the Lumivo window did not appear" >&2
    kill "$pid" 2>/dev/null
    exit 1
  fi
  sleep 1  # let it paint
  import -window root "$LUMIVO_SHOT"
  echo "screenshot: $LUMIVO_SHOT"
  xdotool key --window "$win" alt+F4 2>/dev/null
  xdotool keyup alt+F4 2>/dev/null  # a press that closes the window can leave the key down
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    wine taskkill /f /im lumivo.exe >/dev/null 2>&1
    echo "run: Lumivo did not close on Alt+F4; ended it" >&2
  fi
  wait "$pid" 2>/dev/null
  exit 0
'
