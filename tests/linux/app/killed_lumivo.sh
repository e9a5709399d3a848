#!/usr/bin/env bash
# Lumivo killed with SIGKILL while it plays: its player ends with it.
# Usage: killed_lumivo.sh LUMIVO CLIP   (needs DISPLAY)
set -euo pipefail
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
lumivo="$1"
clip="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY" >&2; exit 1; }

# wait_for SECONDS CMD...: true once CMD holds, false after SECONDS.
wait_for() {
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < until)) || return 1
    sleep 0.1
  done
}
source "$(dirname "${BASH_SOURCE[0]}")/play_run.sh"

"$lumivo" "$clip" &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null || true' EXIT
wait_for 60 play_run_of "$pid" >/dev/null || { echo "FAIL: Lumivo started no player" >&2; exit 1; }
player=$(play_run_of "$pid")
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
# Gone, not merely orphaned: the death signal ended it.
if ! wait_for 30 bash -c "! kill -0 $player 2>/dev/null"; then
  echo "FAIL: player $player outlived Lumivo: $(ps -o pid,ppid,stat,args -p "$player" | tail -n 1)" >&2
  kill -9 "$player" 2>/dev/null || true
  exit 1
fi
echo "ok: player $player ended with Lumivo"
