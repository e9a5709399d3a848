# Helpers for tests that start the native Lumivo as a process and end it
# from outside (sourced). They keep the started process in $pid.
pid=""
player=""

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# start_lumivo ARGS...: starts Lumivo in the background.
start_lumivo() {
  "$lumivo" "$@" </dev/null &
  pid=$!
}

# is_play_run and play_run_of: the play run, not the identify run.
source "$(dirname "${BASH_SOURCE[0]}")/play_run.sh"

# await_player: the player Lumivo started to play, in $player (60 s).
await_player() {
  player=""
  local p
  for _ in $(seq 600); do
    for p in $(pgrep -P "$pid" -x mplayer); do
      is_play_run "$p" && { player=$p; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# await_window NAME_REGEX: prints the id of Lumivo's visible window of that name (60 s).
await_window() {
  local found
  for _ in $(seq 600); do
    found=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1)
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# open_by_keys WINDOW NAME_REGEX KEYS...: gives WINDOW the keyboard, types
# KEYS and waits for a window named NAME_REGEX.
open_by_keys() {
  local window="$1" name="$2"
  shift 2
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
  await_window "$name" >/dev/null
}

# end_by_signal SIGNAL WHAT: sends SIGNAL; Lumivo must end with exit code 0
# within 10 s and its player with it. Prints how long it took.
end_by_signal() {
  local signal="$1" what="$2" start took code
  local seen_player
  seen_player=""
  for p in $(pgrep -P "$pid" -x mplayer); do is_play_run "$p" && seen_player=$p; done
  start=$(date +%s%N)
  kill "-$signal" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    # A zombie has ended: only its parent's wait is left.
    [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" == Z* ]] && break
    sleep 0.1
  done
  took=$((($(date +%s%N) - start) / 1000000))
  if kill -0 "$pid" 2>/dev/null && [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" != Z* ]]; then
    fail "SIG$signal did not end Lumivo with $what in ${took} ms"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    code=$?
    ((code == 0)) || fail "SIG$signal with $what: exit code $code, not 0"
    echo "SIG$signal with $what: Lumivo ended in ${took} ms"
  fi
  if [[ -n "$seen_player" ]] && kill -0 "$seen_player" 2>/dev/null &&
     [[ "$(ps -o stat= -p "$seen_player" 2>/dev/null)" != Z* ]]; then
    fail "SIG$signal with $what: player $seen_player left running"
    kill -9 "$seen_player" 2>/dev/null
  fi
  pid=""
  player=""
}

# end_all: ends whatever is left, hard.
end_all() {
  [[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
  player=""
}
