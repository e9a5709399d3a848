# Sourced by the scripts that look for Lumivo's player: the identify run
# runs beside the play run, so "an mplayer child" is not enough.

# is_play_run PID: PID is a play run (it draws into a window).
is_play_run() { { tr '\0' '\n' <"/proc/$1/cmdline"; } 2>/dev/null | grep -qx -- -wid; }

# play_run_of PID: prints the play run among PID's mplayer children.
play_run_of() {
  local p
  for p in $(pgrep -P "$1" -x mplayer); do
    is_play_run "$p" && { echo "$p"; return 0; }
  done
  return 1
}
