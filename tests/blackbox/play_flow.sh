#!/usr/bin/env bash
# A new user plays a video, from outside with real key presses and a click:
# File > Open, type the FLV's path into the open dialog, then P, Right, Left,
# a click in the picture, F, Escape, S and File > Exit. Each step is checked
# on the stand-in player's log and on the window, and photographed.
# Usage: play_flow.sh BIN_DIR DISPLAY_RESET_EXE MEDIA_FILE OUT_DIR
# (needs DISPLAY and a Wine prefix; LUMIVO_WEB_HOST names the idle caption's host)
set -uo pipefail

bin="$1"
display_reset="$2"
media="$3"
out="$4"
[[ -n "${DISPLAY:-}" ]] || { echo "SKIP: no DISPLAY"; exit 77; }
mkdir -p "$out"
rm -f "$out"/*.png

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivo-play.XXXXXX")
tag=$(basename "$work")
log="$work/standin.log"
pid=""
main=""
step="start"
shot=0

# Our programs, told apart from any other by the unique folder in their
# command line: a Unix path for lumivo.exe, a Windows one for the player.
ours() { pgrep -f "${tag//./\\.}[\\\\/]$1\\.exe"; }

cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
  fi
  local left
  left=$( (ours lumivo; ours mplayer) 2>/dev/null)
  [[ -n "$left" ]] && kill $left 2>/dev/null
  xdotool keyup p s f Escape Right Left F10 Down Up Return shift 2>/dev/null
  cd / && rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL at step '$step': $*" >&2
  import -window root "$out/failed-$step.png" 2>/dev/null && echo "screenshot: $out/failed-$step.png" >&2
  if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "lumivo.exe is no longer running (exit code $?)" >&2
    pid=""
  fi
  echo "named windows:" >&2
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' >&2
  echo "stand-in log:" >&2
  cat "$log" >&2 2>/dev/null
  tail -n 20 "$work/wine.log" >&2 2>/dev/null
  exit 1
}

# How long, in tenths of a second, any one awaited change may take: generous,
# as it only costs time when something is broken or the machine is loaded.
patience=100

# until_ok TENTHS CMD...: polls CMD until it succeeds, for TENTHS/10 s.
until_ok() {
  local deadline=$(( $(date +%s%N) + $1 * 100000000 )); shift
  until "$@"; do
    (( $(date +%s%N) < deadline )) || return 1
    sleep 0.1
  done
}
not() { ! "$@"; }

# Wait up to $1 tenths of a second for a visible window named by the regex $2.
find_window() {
  timeout "$(( $1 / 10 ))" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -n 1
}

# xdotool sends to the focused window through XTEST, as real key presses;
# when a press closes that window, xdotool dies on the next request before
# the release and the key stays down, auto-repeating into whatever window
# comes next. So every key is released explicitly.
press() {
  local win="$1"; shift
  xdotool key --window "$win" --delay 150 "$@" 2>/dev/null
  xdotool keyup "$@" 2>/dev/null
}

focused_on() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# A dropped-down menu is a window of our process besides the main one.
menu_shown() {
  xdotool search --onlyvisible --classname '^lumivo\.exe$' 2>/dev/null | grep -qvx "$main"
}

# F10 enters the menu bar on File and Down drops it open on Open...; keys
# sent before it is shown would only open it, so the rest waits for it.
file_menu() {
  press "$main" F10 Down
  until_ok "$patience" menu_shown || fail "F10, Down did not drop down the File menu"
  press "$main" "$@"
}

step_started=$(date +%s%N)
snap() {
  shot=$((shot + 1))
  local file now
  file=$(printf '%s/%02d-%s.png' "$out" "$shot" "$step")
  import -window root "$file" || fail "screenshot failed"
  now=$(date +%s%N)
  printf '  %-12s %5d ms  %s\n' "$step" $(( (now - step_started) / 1000000 )) "$file"
  step_started=$(date +%s%N)
}

# The window's outer rectangle as "X Y W H".
geometry() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null |
    awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}
geometry_is() { [[ "$(geometry "$main")" == "$1" ]]; }

title_is() { [[ "$(xdotool getwindowname "$main" 2>/dev/null)" == "$1" ]]; }
expect_title() {
  until_ok "$patience" title_is "$1" ||
    fail "the window title is '$(xdotool getwindowname "$main" 2>/dev/null)', expected '$1'"
}

# A playing picture shows the stand-in's bars: its yellow and blue among them.
shows_bars() {
  local g
  read -r -a g <<<"$(geometry "$main")"
  import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" png:- 2>/dev/null |
    convert - -unique-colors txt:- 2>/dev/null | grep -c -E ' #(C0C000|0000C0) ' | grep -qx 2
}

# What the stand-in saw of keys and playback, in order.
key_lines() { grep -E '^(key|paused|playing|seek) ' "$log" 2>/dev/null; }
count_at_least() { (( $(key_lines | wc -l) >= $1 )); }

# expect_keys WPARAM LPARAM STATE: the next three key messages carry WPARAM
# and LPARAM, in the order a key is typed, and the key-down moved the
# stand-in to STATE (a regex on its "paused/playing/seek mm:ss" line).
seen=0
expect_keys() {
  local expected=(
    "key WM_KEYDOWN wParam=$1 lParam=$2"
    "$3"
    "key WM_CHAR wParam=$1 lParam=$2"
    "key WM_KEYUP wParam=$1 lParam=$2")
  until_ok "$patience" count_at_least $((seen + 4)) ||
    fail "the stand-in did not get the key messages for wParam=$1 within $((patience / 10)) s"
  local got i
  mapfile -t got < <(key_lines | sed -n "$((seen + 1)),$((seen + 4))p")
  for i in 0 1 2 3; do
    [[ "${got[$i]}" =~ ^${expected[$i]}$ ]] ||
      fail "stand-in line $((seen + i + 1)) of keys is '${got[$i]}', expected '${expected[$i]}'"
  done
  state_line="${got[1]}"
  seen=$((seen + 4))
}

# mm:ss moved by $2 seconds, as the stand-in shows a position.
clock_plus() {
  local s=$(( 10#${1%:*} * 60 + 10#${1#*:} + $2 ))
  printf '%02d:%02d' $((s / 60)) $((s % 60))
}

# Full screen is the X screen, once Wine agrees on its size.
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
sizes=$(wine "$display_reset" </dev/null 2>/dev/null | tr -d '\r')
[[ "${sizes#* }" == "${screen_width}x$screen_height" ]] ||
  fail "Wine's screen is '${sizes#* }' after display_reset, the X screen ${screen_width}x$screen_height"
[[ "${sizes% *}" == "${sizes#* }" ]] ||
  echo "  Wine's screen was ${sizes% *}, left by an earlier program; now ${sizes#* }"

cp "$bin/lumivo.exe" "$bin/mplayer.exe" "$media" "$work/" || fail "cannot copy the programs and $media"
cd "$work" || fail "cannot enter $work"
name=$(basename "$media")
path=$(winepath -w "$work/$name" 2>/dev/null)
[[ "$path" == *"\\$name" ]] || fail "winepath gave '$path' for $work/$name"
LUMIVO_STANDIN_LOG=$(winepath -w "$log" 2>/dev/null)
export LUMIVO_STANDIN_LOG
started=$SECONDS
wine "$work/lumivo.exe" </dev/null >"$work/wine.log" 2>&1 &
pid=$!
playing_title="Lumivo - $path"
idle_title="Lumivo - ${LUMIVO_WEB_HOST:-lumivo.example.org}"

step="idle"
main=$(find_window 300 '^Lumivo - ')
[[ -n "$main" ]] || fail "the main window did not appear"
expect_title "$idle_title"
ours lumivo >/dev/null || fail "no lumivo.exe from $work is seen running"
until_ok "$patience" focused_on "$main" || fail "the main window did not get the focus"
snap

step="open-dialog"
file_menu Return
dialog=$(find_window 100 '^Open$')
[[ -n "$dialog" ]] || fail "File > Open... did not show a dialog named Open"
until_ok "$patience" focused_on "$dialog" || fail "the open dialog did not get the focus"
# The dialog puts the focus in its file name box as it finishes laying out.
sleep 0.3
xdotool type --delay 20 "$path" 2>/dev/null
xdotool keyup shift 2>/dev/null
snap

step="open"
press "$dialog" Return
until_ok "$patience" not xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 ||
  fail "Return did not close the open dialog on the typed path"
until_ok "$patience" grep -q '^drawn ' "$log" 2>/dev/null ||
  fail "the stand-in player did not draw within $((patience / 10)) s"
grep -q '^window ' "$log" || fail "the stand-in drew without a window of its own for keys"
wid=$(grep '^cmdline .* -wid ' "$log" | sed -E 's/.* -wid ([0-9]+) .*/\1/')
[[ "$(grep '^drawn ' "$log")" == "drawn $wid" ]] ||
  fail "the stand-in's '$(grep '^drawn ' "$log")' is not the -wid $wid that Lumivo passed"
player_runs() { ours mplayer >/dev/null; }
player_runs || fail "no mplayer.exe from $work is seen running"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "Lumivo's window does not show the stand-in's bars"
until_ok "$patience" focused_on "$main" || fail "the main window did not get the focus back"
snap

step="pause"
press "$main" p
expect_keys 112 0xFF190001 'paused [0-9]{2}:[0-9]{2}'
at=${state_line#paused }
expect_title "$playing_title"
snap

# Paused, so the position moves only by the seeks: 10 s on and back again.
step="forward"
press "$main" Right
expect_keys 39 0xFF280001 "seek $(clock_plus "$at" 10)"
snap

step="backward"
press "$main" Left
expect_keys 37 0xFF060001 "seek $at"
snap

step="click"
read -r -a g <<<"$(geometry "$main")"
# Below the caption, menu bar and the stand-in's text panel.
xdotool mousemove $((g[0] + g[2] / 2)) $((g[1] + g[3] * 7 / 8)) click 1 2>/dev/null
expect_keys 112 0xFF190001 "playing $at"
expect_title "$playing_title"
snap

step="fullscreen"
windowed=$(geometry "$main")
press "$main" f
until_ok "$patience" geometry_is "0 0 $screen_width $screen_height" ||
  fail "F left the window at '$(geometry "$main")', expected the whole screen '0 0 $screen_width $screen_height'"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "the stand-in's bars are not shown in full screen"
snap

step="escape"
press "$main" Escape
until_ok "$patience" geometry_is "$windowed" ||
  fail "Escape left the window at '$(geometry "$main")', expected it back at '$windowed'"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "the stand-in's bars are not shown after leaving full screen"
snap

step="stop"
press "$main" s
expect_title "$idle_title"
until_ok "$patience" not player_runs || fail "the stand-in player still runs $((patience / 10)) s after S"
until_ok "$patience" not shows_bars || fail "the window still shows the stand-in's bars after S"
snap

# Up wraps round from Open... to Exit, past the separator.
step="exit"
file_menu Up Return
until_ok "$patience" not kill -0 "$pid" 2>/dev/null || fail "lumivo.exe still runs $((patience / 10)) s after File > Exit"
wait "$pid"
rc=$?
pid=""
[[ $rc -eq 0 ]] || fail "lumivo.exe exited with $rc"
until_ok "$patience" not ours lumivo >/dev/null || fail "a lumivo.exe from $work is left: $(ours lumivo)"
not ours mplayer >/dev/null || fail "an mplayer.exe from $work is left: $(ours mplayer)"

# Nothing reached the player beyond the four key presses and the click.
step="log"
(( $(key_lines | wc -l) == seen )) ||
  fail "the stand-in got more than the expected keys: $(key_lines | sed -n "$((seen + 1)),\$p" | tr '\n' ';')"
echo "PASS: opened, paused, sought, resumed, full screen and back, stopped and exited in $((SECONDS - started)) s"
