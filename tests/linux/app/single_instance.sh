#!/usr/bin/env bash
# One Lumivo per session where there is a session bus: a second start hands
# its file over (any bytes in its name) and ends, the first plays it; a
# second start without a file just ends. Without a bus, two windows.
# Usage: single_instance.sh LUMIVO CLIP   (a clip that plays for a minute;
# needs DISPLAY, xdotool, dbus-run-session; real mplayer)
set -uo pipefail
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
on_bus=0
if [[ "${1:-}" == --on-bus ]]; then
  on_bus=1
  shift
fi
lumivo=$(readlink -f "$1")
clip1=$(readlink -f "$2")
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
here=$(dirname "$0")
source "$here/lumivo_process.sh"
work=$(mktemp -d)
others=()
trap 'for o in "${others[@]}"; do kill -9 "$o" 2>/dev/null; done; end_all; rm -rf "$work"' EXIT
failures=0
clip2="$work/second.flv"
cp "$clip1" "$clip2"

# lumivo_count: how many processes run our program.
lumivo_count() {
  local n=0 exe
  for exe in /proc/[0-9]*/exe; do
    [[ "$(readlink "$exe" 2>/dev/null)" == "$(readlink -f "$lumivo")" ]] && n=$((n + 1))
  done
  echo "$n"
}

# playing_file PID FILE: PID's player plays FILE (its descriptor 3 names
# the file Lumivo opened for it), within 60 s.
playing_file() {
  local p
  for _ in $(seq 600); do
    for p in $(pgrep -P "$1" -x mplayer); do
      is_play_run "$p" && [[ "$(readlink "/proc/$p/fd/3" 2>/dev/null)" == "$2" ]] && { player=$p; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# second ARGS...: a second start, from the work folder; it must end by itself
# with exit code 0 (30 s).
second() {
  (cd "$work" && timeout 30 "$lumivo" "$@" </dev/null)
  local rc=$?
  ((rc == 0)) || fail "a second start ($*) ended with $rc"
}

if ((on_bus == 0)); then
  # No bus at all (and none to be found at the usual socket): two windows.
  saved_runtime=${XDG_RUNTIME_DIR-}
  mkdir "$work/runtime"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  unset DBUS_SESSION_BUS_ADDRESS
  start_lumivo "$clip1"
  first=$pid
  others+=("$first")
  playing_file "$first" "$clip1" || fail "the first start did not play $clip1"
  start_lumivo "$clip2"
  playing_file "$pid" "$clip2" || fail "without a bus a second start did not play in a window of its own"
  kill -0 "$first" 2>/dev/null || fail "without a bus the first Lumivo ended"
  playing_file "$first" "$clip1" || fail "without a bus the first Lumivo stopped playing"
  end_by_signal TERM "a second window beside it"
  pid=$first
  end_by_signal TERM "the first of two windows"
  others=()
  ((failures == 0)) || exit 1
  echo "without a bus: two windows, each playing its file"
  rm -rf "$work"
  if [[ -n "$saved_runtime" ]]; then export XDG_RUNTIME_DIR="$saved_runtime"; else unset XDG_RUNTIME_DIR; fi
  exec dbus-run-session -- bash "$0" --on-bus "$lumivo" "$clip1"
fi

[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || { echo "FAIL: no private session bus" >&2; exit 1; }
start_lumivo "$clip1"
first=$pid
playing_file "$first" "$clip1" || { fail "the first start did not play $clip1"; exit 1; }
main=$(await_window '^Lumivo - /') || fail "no main window"

# A name with every kind of awkward byte, given relative to the second
# start's own folder.
odd=$'cl\xffip \n"q" \\ -x \xc3\xa9.flv'
cp "$clip2" "$work/$odd"
second "./$odd"
playing_file "$first" "$work/$odd" || fail "the first Lumivo did not play the handed-over file"
kill -0 "$first" 2>/dev/null || fail "the first Lumivo ended"
(($(lumivo_count) == 1)) || fail "$(lumivo_count) Lumivo processes after a hand-over, not 1"
[[ $(xdotool search --onlyvisible --name '^Lumivo - ' | wc -l) -eq 1 ]] || fail "more than one Lumivo window"

# Without a file: the first comes to the front and plays on.
second
(($(lumivo_count) == 1)) || fail "$(lumivo_count) Lumivo processes after a start without a file, not 1"
playing_file "$first" "$work/$odd" || fail "a start without a file stopped the first's playback"

# A file that is not there: the first says so in a box while it plays, and
# SIGTERM ends it there.
second "$work/gone.flv"
await_window '^Error$' >/dev/null || fail "no message box in the first Lumivo for a handed-over missing file"
playing_file "$first" "$work/$odd" || fail "the missing file stopped the first's playback"
end_by_signal TERM "a message box while playing"

((failures == 0)) || exit 1
echo "PASS: on a session bus one Lumivo took every later start; without one, two windows"
