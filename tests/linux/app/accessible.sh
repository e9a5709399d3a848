#!/usr/bin/env bash
# Runs accessible.py on a private session bus with the accessibility bus
# and its registry up, and Lumivo's state and settings in a home of its own.
# Usage: accessible.sh tree|keyboard LUMIVO CLIP VERSION   (needs DISPLAY, xdotool,
# dbus-run-session, at-spi2-core, python3-gi, gir1.2-atspi-2.0; real mplayer)
set -uo pipefail
if [[ -z "${LUMIVO_IN_SESSION:-}" ]]; then
  LUMIVO_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || { echo "FAIL: no $launcher" >&2; exit 1; }
home=$(mktemp -d)
launched=""
holder=""
trap '[[ -n "$launched" ]] && kill "$launched" 2>/dev/null; [[ -n "$holder" ]] && kill "$holder" 2>/dev/null
      rm -rf "$home"' EXIT
# The X server resets whenever its last client leaves, and refuses new ones
# meanwhile: one client stays connected for the whole run, so each Lumivo
# started finds the server up. Its first output says it is connected.
for _ in $(seq 50); do
  : >"$home/spy"
  xprop -root -spy >"$home/spy" 2>/dev/null &
  holder=$!
  for _ in $(seq 50); do
    [[ -s "$home/spy" ]] && break
    kill -0 "$holder" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s "$home/spy" ]] && break
  kill "$holder" 2>/dev/null
  holder=""
done
[[ -n "$holder" ]] || { echo "FAIL: the X server on $DISPLAY never answered" >&2; exit 1; }
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
# Nothing may switch the bridge off.
unset NO_AT_BRIDGE GTK_MODULES
export GNOME_ACCESSIBILITY=1
"$launcher" --launch-immediately &
launched=$!
# The accessibility bus answers on the session bus once it is up.
for _ in $(seq 300); do
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    2>/dev/null) && [[ -n "$address" ]] && break
  sleep 0.1
done
[[ -n "${address:-}" ]] || { echo "FAIL: the accessibility bus never came up" >&2; exit 1; }
/usr/bin/python3 "$(dirname "$0")/accessible.py" "$@"
