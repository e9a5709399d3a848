#!/usr/bin/env bash
# A clip left at about 0:33 when Lumivo ends, by SIGTERM and by Ctrl+Q,
# starts near 0:31 the next time: its history line says so, and so does the
# clock clip's picture (grey 16 + 4 per second).
# Usage: resumes_after_ending.sh LUMIVO CLOCK_CLIP   (needs DISPLAY, xdotool, ImageMagick)
set -uo pipefail
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
lumivo="$1"
clip="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
shot=$(mktemp --suffix=.png)
pid=""
trap '[[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null; rm -f "$shot"; rm -rf "$XDG_STATE_HOME"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The grey at the video area's centre, once the window is up.
grey() {
  import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT * 2 / 5))" -depth 8 \
    -format "%[fx:int(255*(r+g+b)/3)]" info:
}
# Waits (up to 60 s) until the grey is within [low, high]; prints the last seen.
grey_within() {
  local g=""
  for _ in $(seq 300); do
    g=$(grey) && ((g >= $1 && g <= $2)) && { echo "$g"; return 0; }
    sleep 0.2
  done
  echo "$g"
  return 1
}
start() {
  "$lumivo" "$clip" </dev/null &
  pid=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name "^Lumivo - /" | head -n 1)
  [[ -n "$win" ]] || fail "no Lumivo window"
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
ended() {
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; pid=""; return 0; }; sleep 0.1; done
  return 1
}

for how in TERM ctrl+q; do
  rm -rf "${XDG_STATE_HOME:?}"/*
  start
  grey_within 16 40 >/dev/null || fail "[$how] the clock never showed its first seconds"
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key --delay 150 Right Right Right
  g=$(grey_within $((16 + 4 * 31)) $((16 + 4 * 40))) || fail "[$how] three Rights did not reach 0:31 (grey $g)"
  if [[ "$how" == TERM ]]; then kill -TERM "$pid"; else xdotool key ctrl+q; fi
  ended || fail "[$how] Lumivo did not end"
  line=$(grep -a "$clip" "$XDG_STATE_HOME/lumivo/history") || fail "[$how] the history has no line for the clip"
  tenths=$(awk '{print $4}' <<<"$line")
  ((tenths >= 290 && tenths <= 400)) || fail "[$how] kept $tenths tenths: $line"
  start
  g=$(grey_within $((16 + 4 * 28)) $((16 + 4 * 41))) || fail "[$how] did not start near where it was left (grey $g)"
  echo "[$how] left at $tenths tenths, started again at grey $g"
  kill -TERM "$pid"
  ended || fail "[$how] Lumivo did not end the second time"
done
echo "PASS: resumed after SIGTERM and after Ctrl+Q"
