#!/usr/bin/env bash
# Builds Lumivo and starts it.
#
# Usage: scripts/run.sh [FILE]                 native Lumivo (GTK 3) with Debian's mplayer
#        scripts/run.sh --windows [--standin]  the Windows build under Wine
#
# Native (the default on Linux): it plays FILE, or a small clip of ours.
# With a display it runs until you close it. Without one it plays inside
# Xvfb, saves a screenshot of the video in Lumivo's window to
# build/screenshots/lumivo-native.png, closes it and exits.
#
# --windows: Lumivo for 64-bit Windows under Wine. With a display it runs
#   until you close it; without one it starts inside Xvfb, saves a
#   screenshot of the idle window, closes it and exits. It plays with the
#   real MPlayer it ships, built from Debian's sources the first time
#   (scripts/build-player.sh, about ten minutes; cached after). Under Wine
#   that player's picture does not show inside Lumivo's window: the client
#   area stays black while it plays.
#   --standin plays with the test stand-in instead, a test double that
#   paints colour bars, the file name and the play state (no video).
set -euo pipefail

platform=native
player=real
file=""
for arg in "$@"; do
  case "$arg" in
    --windows) platform=windows ;;
    --standin) player=standin ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    -*) [[ -f "$arg" ]] && file="$arg" || { echo "run: unknown option '$arg'" >&2; exit 2; } ;;
    *) file="$arg" ;;
  esac
done
if [[ "$player" == standin && "$platform" != windows ]]; then
  echo "run: --standin goes with --windows" >&2
  exit 2
fi
if [[ -n "$file" && "$platform" == windows ]]; then
  echo "run: --windows opens empty; choose the file in its open dialog" >&2
  exit 2
fi
if [[ -n "$file" && ! -f "$file" ]]; then
  echo "run: no such file: $file" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Relative to where the caller stands, before we move.
[[ -n "$file" ]] && file="$(realpath -- "$file")"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL=2

if [[ "$platform" == native ]]; then
  exec bash scripts/run-native.sh "$file"
fi

build="$root/build/win64"

bash scripts/setup.sh
# Built before configuring: the build ships it and bakes its marks in.
if ! real_dir=$(bash scripts/build-player.sh --print-dir); then
  [[ "$player" == real ]] && { echo "run: the real player could not be built (see above); --standin runs without it" >&2; exit 1; }
  real_dir=""
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" --target lumivo standin_player

source scripts/wine-env.sh
lumivo_wine_prefix "$build"

# lumivo.exe finds its player beside itself: a folder for each choice.
bin="$build/run-$player"
mkdir -p "$bin"
cp "$build/bin/lumivo.exe" "$bin/"
if [[ "$player" == real ]]; then
  cp "$real_dir/mplayer.exe" "$bin/"
  echo "run: playing with the real MPlayer ($real_dir/mplayer.exe);" \
       "under Wine its picture stays black inside Lumivo's window (--standin shows the test picture)"
else
  cp "$build/bin/mplayer.exe" "$bin/"
  echo "run: playing with the test stand-in, which paints colour bars instead of video (not a media player)"
fi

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
