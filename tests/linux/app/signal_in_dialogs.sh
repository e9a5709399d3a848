#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end Lumivo at any moment, a modal box or the
# open dialog included (each runs a loop of its own), and its player with
# it; so does Ctrl+Q, as in GNOME programs.
# Usage: signal_in_dialogs.sh LUMIVO CLIP   (needs DISPLAY, xdotool; real mplayer)
set -uo pipefail
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
lumivo=$(readlink -f "$1")
clip=$(readlink -f "$2")
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
here=$(dirname "$0")
source "$here/lumivo_process.sh"
work=$(mktemp -d)
trap 'end_all; rm -rf "$work"' EXIT
failures=0

# A box at start-up, nothing playing: the file on the command line is gone.
start_lumivo "$work/gone.flv" || exit 1
await_window '^Error$' >/dev/null || fail "no message box for the missing file"
end_by_signal TERM "a message box at start-up"

# While the real player plays: the About box, then the open dialog (Ctrl+O),
# each ended by another signal.
for signal in TERM INT HUP; do
  for dialog in About Open; do
    start_lumivo "$clip" || exit 1
    await_player || { fail "no player for $clip"; end_all; continue; }
    main=$(await_window '^Lumivo - /') || { fail "no main window"; end_all; continue; }
    if [[ $dialog == About ]]; then
      # F10 opens the menu bar on File; Left wraps round to Help, whose one item is About.
      open_by_keys "$main" '^About$' F10 Left Return
    else
      open_by_keys "$main" '^Open$' ctrl+o
    fi || { fail "$dialog did not open"; end_all; continue; }
    end_by_signal "$signal" "$dialog while playing"
  done
done

# Ctrl+Q while playing.
start_lumivo "$clip" || exit 1
if await_player && main=$(await_window '^Lumivo - /'); then
  seen=$player
  xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "Ctrl+Q did not end Lumivo"
  else
    wait "$pid" || fail "Ctrl+Q: exit code $?, not 0"
    for _ in $(seq 100); do kill -0 "$seen" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$seen" 2>/dev/null && fail "Ctrl+Q: player $seen left running"
    pid=""
  fi
else
  fail "no player or window for $clip"
fi
end_all

((failures == 0)) || exit 1
echo "PASS: SIGTERM, SIGINT and SIGHUP ended Lumivo and its player with a box or the open dialog open; so did Ctrl+Q"
