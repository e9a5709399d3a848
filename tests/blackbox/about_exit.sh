#!/usr/bin/env bash
# A new user's first minute, from outside: start lumivo.exe from a folder of
# its own, open Help > About with the keyboard, dismiss the box with Return,
# close the window with Alt+F4, and expect the process to end.
# Usage: about_exit.sh BIN_DIR OUT_DIR   (needs DISPLAY and a Wine prefix)
set -uo pipefail

bin="$1"
out="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "SKIP: no DISPLAY"; exit 77; }
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivo-about.XXXXXX")
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    import -window root "$out/about_exit-failed.png" 2>/dev/null
    kill "$pid" 2>/dev/null
  fi
  xdotool keyup alt F4 Return 2>/dev/null
  cd / && rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "lumivo.exe is no longer running (exit code $?)" >&2
    pid=""
  fi
  echo "named windows:" >&2
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' >&2
  tail -n 20 "$work/wine.log" >&2 2>/dev/null
  exit 1
}

# Wait up to $1 tenths of a second for a visible window named by the regex $2.
find_window() {
  timeout "$(( $1 / 10 ))" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
}

# xdotool sends to the focused window through XTEST, as real key presses;
# when a press closes that window, xdotool dies on the next request before
# the release and the key stays down, auto-repeating into whatever window
# comes next (the next test's). So every key is released explicitly.
press() {
  local win="$1"; shift
  xdotool key --window "$win" --delay 150 "$@" 2>/dev/null
  xdotool keyup "$@" 2>/dev/null
}

gone() {
  local tries="$1"; shift
  for _ in $(seq "$tries"); do
    "$@" || return 0
    sleep 0.1
  done
  return 1
}

cp "$bin/lumivo.exe" "$bin/mplayer.exe" "$work/" || fail "cannot copy the programs from $bin"
cd "$work" || fail "cannot enter $work"
wine lumivo.exe </dev/null >"$work/wine.log" 2>&1 &
pid=$!

main=$(find_window 300 '^Lumivo - ')
[[ -n "$main" ]] || fail "the main window did not appear"
echo "main window: $main '$(xdotool getwindowname "$main")'"

# Keyboard only: F10 enters the menu bar on File; two steps right is Help,
# Down opens it on its first item, About, and Return chooses it. The menu
# opens asynchronously: a Return sent before it is up only opens it.
press "$main" F10 Right Right Down
sleep 0.5
press "$main" Return
about=$(find_window 100 '^About$')
[[ -n "$about" ]] || fail "Help > About did not open a box named About"
echo "about box: $about"
sleep 0.5  # let it paint before the picture
import -window root "$out/about.png" || fail "screenshot failed"
echo "screenshot: $out/about.png"

press "$about" Return
gone 50 xdotool search --onlyvisible --name '^About$' >/dev/null ||
  fail "Return did not dismiss the About box"
kill -0 "$pid" 2>/dev/null || fail "dismissing About ended the program"

press "$main" alt+F4
gone 100 kill -0 "$pid" 2>/dev/null || fail "lumivo.exe still runs 10 s after Alt+F4"
wait "$pid"
rc=$?
pid=""
[[ $rc -eq 0 ]] || fail "lumivo.exe exited with $rc"
echo "PASS: About shown and dismissed, Alt+F4 ended lumivo.exe"
