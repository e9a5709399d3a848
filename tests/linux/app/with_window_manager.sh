#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1600x1000, a free display
# number) with a window manager (Openbox), or with none (--no-manager), and
# ends them with it, however it ends. LUMIVO_TEST_MANAGER tells the command
# which: "openbox" or "none".
# Usage: with_window_manager.sh [--no-manager] COMMAND [ARGS...]
# Openbox's own output goes to this test's output, marked "openbox:".
set -uo pipefail
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
manager=openbox
if [[ "${1:-}" == --no-manager ]]; then
  manager=none
  shift
fi
for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)" >&2; exit 1; }
done
[[ $manager == none ]] || command -v openbox >/dev/null ||
  { echo "FAIL: openbox is not installed (scripts/setup.sh)" >&2; exit 1; }

# The manager named on the root window, if that window still exists and
# names itself: a manager that died leaves the root's property behind.
live_manager() {
  local id self
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
  [[ -n "$id" ]] || return 1
  self=$(xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
  [[ "$self" == "$id" ]] || return 1
  echo "$id $(xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/.*= //p')"
}

home=$(mktemp -d)
server=""
wm=""
watchdog=""
finish() {
  [[ -n "$watchdog" ]] && kill "$watchdog" 2>/dev/null
  for pid in $wm $server; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$home"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# A display of our own: a manager on a shared display, or one left there by
# a test killed before, would make Openbox end at once ("another window
# manager is already running"). Xvfb picks a free number and writes it.
mkfifo "$home/displayfd"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$home/displayfd" </dev/null >"$home/xvfb.log" 2>&1 &
server=$!
number=""
read -r -t 60 number <"$home/displayfd" || true
[[ -n "$number" ]] || { echo "FAIL: Xvfb did not start:" >&2; cat "$home/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
export LUMIVO_TEST_MANAGER=$manager
# Whatever ends this script, the watchdog ends what it started: a test
# killed at its time-out (SIGKILL runs no trap) leaves nothing behind.
(
  trap '' TERM INT HUP
  while kill -0 $$ 2>/dev/null; do sleep 0.5; done
  kill $server $(cat "$home/wm.pid" 2>/dev/null) 2>/dev/null
) </dev/null >/dev/null 2>&1 &
watchdog=$!

if other=$(live_manager); then
  echo "FAIL: a window manager already runs on $DISPLAY (window and name: $other)" >&2
  exit 1
fi
if [[ $manager == none ]]; then
  "$@"
  exit
fi

# Its own settings folder: nothing of the user's changes the test.
XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" openbox --sm-disable </dev/null 2>&1 |
  sed -u 's/^/openbox: /' >&2 &
# The pipeline's last process is sed; openbox is the one before it.
wm=$(pgrep -P $$ -n -x openbox || true)
for _ in $(seq 50); do
  [[ -n "$wm" ]] && break
  sleep 0.1
  wm=$(pgrep -P $$ -n -x openbox || true)
done
[[ -n "$wm" ]] || { echo "FAIL: openbox did not start" >&2; exit 1; }
echo "$wm" >"$home/wm.pid"

# Running once it names itself on the root window.
started=$(date +%s%N)
ready=""
for _ in $(seq 600); do
  if ! kill -0 "$wm" 2>/dev/null; then
    wait "$wm" 2>/dev/null
    echo "FAIL: openbox ended after $(( ($(date +%s%N) - started) / 1000000 )) ms (its output is above)" >&2
    exit 1
  fi
  if found=$(live_manager) && [[ "$found" == *Openbox* ]]; then
    ready=$found
    break
  fi
  sleep 0.1
done
[[ -n "$ready" ]] || { echo "FAIL: openbox did not name itself on the root window within 60 s" >&2; exit 1; }
"$@"
