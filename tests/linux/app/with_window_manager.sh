#!/usr/bin/env bash
# Runs a command with a window manager (Openbox) on the display, and ends
# the manager after it. Usage: with_window_manager.sh COMMAND [ARGS...]
set -uo pipefail
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
command -v openbox >/dev/null || { echo "FAIL: openbox is not installed (scripts/setup.sh)" >&2; exit 1; }
home=$(mktemp -d)
# Its own settings folder: nothing of the user's changes the test.
XDG_CONFIG_HOME="$home" openbox --sm-disable </dev/null >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -rf "$home"' EXIT
# Running once it names itself on the root window.
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || { echo "FAIL: openbox ended at once" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "FAIL: openbox did not start" >&2; exit 1; }
"$@"
