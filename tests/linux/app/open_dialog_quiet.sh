#!/usr/bin/env bash
# The open dialog, opened and cancelled, then opened again and a file chosen
# with the mouse, makes GTK and GLib print no warning. Lumivo runs as in a
# desktop session: with a session bus, through which GTK keeps the file
# chooser's settings with dconf (without one, each write of them warns).
# Usage: open_dialog_quiet.sh LUMIVO CLIP   (needs DISPLAY, xdotool, dbus-run-session)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play_run.sh"
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
if [[ -z "${LUMIVO_IN_SESSION:-}" ]]; then
  LUMIVO_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
lumivo=$(realpath "$1")
clip=$(realpath "$2")
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
home=$(mktemp -d)
errors="$home/stderr.txt"
cp "$clip" "$home/clip.flv"
# A home of its own, holding the one clip: the chooser's Home lists it.
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
cd "$home" || exit 1
"$lumivo" </dev/null 2>"$errors" &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null; rm -rf "$home"' EXIT

win=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[[ -n "$win" ]] || { echo "FAIL: no Lumivo window" >&2; cat "$errors" >&2; exit 1; }
dialog() { timeout 60 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1; }
gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# Opened and cancelled.
xdotool key --window "$win" ctrl+o
d=$(dialog)
[[ -n "$d" ]] || { echo "FAIL: Ctrl+O showed no open dialog" >&2; exit 1; }
xdotool key Escape
gone || { echo "FAIL: Escape did not close the open dialog" >&2; exit 1; }

# Opened again and the clip chosen: Home in the places, its first row, then
# Open, until the player runs (the folder is read in the background).
xdotool key --window "$win" ctrl+o
d=$(dialog)
[[ -n "$d" ]] || { echo "FAIL: the open dialog did not come back" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$d")"
xdotool mousemove $((X + 57)) $((Y + 58)) click 1
player=""
for _ in $(seq 60); do
  sleep 0.5
  if xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then
    xdotool mousemove $((X + 220)) $((Y + 83)) click 1 sleep 0.2 mousemove $((X + WIDTH - 45)) $((Y + HEIGHT - 24)) click 1
  fi
  player=$(play_run_of "$pid" || true)
  [[ -n "$player" ]] && break
done
[[ -n "$player" ]] || { echo "FAIL: choosing the clip in the dialog started no player" >&2; exit 1; }
gone || { echo "FAIL: the open dialog stayed" >&2; exit 1; }
# The first player seen may be the identify run; the caption names the clip
# once it plays.
for _ in $(seq 300); do
  title=$(xdotool getwindowname "$win")
  [[ "$title" == "Lumivo - $home/clip.flv" ]] && break
  sleep 0.2
done
[[ "$title" == "Lumivo - $home/clip.flv" ]] || { echo "FAIL: the window says \"$title\"" >&2; exit 1; }

kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: Lumivo did not close on SIGTERM" >&2; exit 1; fi
# GTK's and GLib's own words: "Gtk-WARNING **", "GLib-GIO-CRITICAL **",
# "dconf-WARNING **", "Gtk-Message" and the like.
if grep -E '(-WARNING|-CRITICAL|-ERROR) \*\*|-Message: ' "$errors" >&2; then
  echo "FAIL: the lines above on Lumivo's standard error" >&2
  exit 1
fi
echo "PASS: the dialog opened, cancelled and chose the clip, and nothing was printed by GTK or GLib"
