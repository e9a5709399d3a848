#!/usr/bin/env bash
# Lumivo started on a file plays it in its window: red on the left of the
# video area and blue on its right, as the X server shows them; closed with
# SIGTERM it leaves no player.
# Usage: plays_clip.sh LUMIVO RED_BLUE_CLIP   (needs DISPLAY, xdotool, ImageMagick)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play_run.sh"
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
lumivo="$1"
clip="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
shot=$(mktemp --suffix=.png)
"$lumivo" "$clip" </dev/null &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null; rm -f "$shot"' EXIT

win=$(timeout 60 xdotool search --sync --onlyvisible --name "^Lumivo - /" | head -n 1)
[[ -n "$win" ]] || { echo "FAIL: no Lumivo window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
# pixel X Y: "r g b" of the screen at X,Y.
pixel() {
  convert "$shot" -crop "1x1+$1+$2" -depth 8 -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:
}
# The video area is the top of the window: sample a quarter in from each side.
y=$((Y + 240))
left=$((X + WIDTH / 4))
right=$((X + WIDTH * 3 / 4))
seen=""
for _ in $(seq 300); do
  import -window root "$shot" 2>/dev/null
  read -r lr lg lb <<<"$(pixel "$left" "$y")"
  read -r rr rg rb <<<"$(pixel "$right" "$y")"
  seen="left $lr,$lg,$lb right $rr,$rg,$rb"
  if ((lr > 200 && lg < 60 && lb < 60 && rb > 200 && rr < 60 && rg < 60)); then
    break
  fi
  seen="FAIL $seen"
  sleep 0.2
done
if [[ "$seen" == FAIL* ]]; then
  echo "FAIL: no red beside blue in the window ($WIDTH x $HEIGHT at $X,$Y): ${seen#FAIL }" >&2
  exit 1
fi
# The picture came from Lumivo's own player: there must be one to leave behind.
player=$(play_run_of "$pid" || true)
[[ -n "$player" ]] || { echo "FAIL: the clip showed, but Lumivo has no mplayer running" >&2; exit 1; }
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: Lumivo did not close on SIGTERM" >&2; exit 1; fi
# Gone, not even a zombie waiting for a parent that no longer reaps it.
state=$(ps -o stat= -p "$player" 2>/dev/null)
if [[ -n "$state" ]]; then echo "FAIL: player $player left running (state $state)" >&2; exit 1; fi
echo "PASS: red beside blue ($seen), closed cleanly"
