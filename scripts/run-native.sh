#!/usr/bin/env bash
# The native half of scripts/run.sh: builds Lumivo with GTK 3 and runs it
# with Debian's mplayer. Usage: scripts/run-native.sh [FILE]
set -euo pipefail
file="${1:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL=2
build="$root/build/native"

bash scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target lumivo
lumivo="$build/src/app/lumivo"

# Without a file, our red-and-blue clip: real video from the first run.
[[ -n "$file" ]] || file="$root/tests/fixtures/media/flv1_red_blue_640x480.flv"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$lumivo" "$file"
fi

# No display: inside Xvfb, with a screenshot.
shots="$root/build/screenshots"
mkdir -p "$shots"
export LUMIVO_EXE="$lumivo" LUMIVO_FILE="$file" LUMIVO_SHOT="$shots/lumivo-native.png"
# mplayer takes a display numbered 10 or more for a remote one: start low.
# shellcheck disable=SC2016  # expanded by the inner shell
xvfb-run -a -n 1 -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  set -u
  "$LUMIVO_EXE" "$LUMIVO_FILE" </dev/null &
  pid=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name "^Lumivo - /" | head -n 1)
  player=""
  for _ in $(seq 600); do
    player=$(pgrep -P "$pid" -x mplayer || true)
    [[ -n "$player" ]] && break
    sleep 0.1
  done
  if [[ -z "$win" || -z "$player" ]]; then
    echo "run: Lumivo did not start playing (window ${win:-none}, player ${player:-none})" >&2
    kill "$pid" 2>/dev/null
    exit 1
  fi
  # The first frames: until the window centre shows something other than black.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  for _ in $(seq 100); do
    import -window root "$LUMIVO_SHOT"
    centre=$(convert "$LUMIVO_SHOT" -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 3))" -format "%[fx:int(255*max(r,max(g,b)))]" info:)
    ((centre > 40)) && break
    sleep 0.1
  done
  echo "screenshot: $LUMIVO_SHOT"
  # Closed as a session ends it: Lumivo stops its player on the way out.
  kill -TERM "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    echo "run: Lumivo did not close on SIGTERM; killed it" >&2
  fi
  wait "$pid" 2>/dev/null
  exit 0
'
