#!/usr/bin/env bash
# A new user plays a video, from outside with real key presses and a click:
# File > Open, type the FLV's path into the open dialog, then P, Right, Left,
# a click in the picture, F, Escape, S and File > Exit. Each step is checked
# on the stand-in player's log and on the window, and photographed. Where the
# picture lies is read off the screen: the stand-in paints its bars over the
# whole video area, and nowhere else.
# Usage: play_flow.sh BIN_DIR DISPLAY_RESET_EXE MEDIA_FILE OUT_DIR
# (needs DISPLAY and a Wine prefix; LUMIVO_WEB_HOST names the idle caption's host)
set -uo pipefail

bin="$1"
display_reset="$2"
media="$3"
out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" play
rm -f "$out"/*.png
log="$work/standin.log"
shot=0

more_on_failure() {
  echo "stand-in log:"
  cat "$log" 2>/dev/null
}

focused_on() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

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

geometry_is() { [[ "$(geometry "$main")" == "$1" ]]; }

title_is() { [[ "$(xdotool getwindowname "$main" 2>/dev/null)" == "$1" ]]; }
expect_title() {
  until_ok "$patience" title_is "$1" ||
    fail "the window title is '$(xdotool getwindowname "$main" 2>/dev/null)', expected '$1'"
}

# A playing picture shows the stand-in's bars: its yellow and blue among them.
shows_bars() { colours_of "$main" | grep -c -E ' #(C0C000|0000C0) ' | grep -qx 2; }

# The bounding box of one colour in an image, as "X Y W H"; fails without it.
# The box is trimmed off a black border of one pixel: the trim takes its
# background from the corners, which the colour itself may fill.
colour_box() {
  local box
  box=$(convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -bordercolor black -border 1 \
    -format '%@' info: 2>/dev/null)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && (( BASH_REMATCH[1] > 0 )) || return 1
  echo "$((BASH_REMATCH[3] - 1)) $((BASH_REMATCH[4] - 1)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# Where the picture lies in the window, as "X Y W H" from its top-left
# corner: the stand-in's bars. Each bar runs the picture's whole height, its
# panel covering only their middle; the grey one, a colour the frame and the
# strip use too, counts on the rows the others span alone.
picture_box() {
  local g shot x0=100000 y0=100000 x1=-1 y1=-1 colour b
  read -r -a g <<<"$(geometry "$main")"
  shot="$work/picture.png"
  import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" +repage "$shot" 2>/dev/null || return 1
  for colour in C0C000 00C0C0 00C000 C000C0 C00000 0000C0 202020; do
    read -r -a b <<<"$(colour_box "$shot" "$colour")"
    (( ${#b[@]} == 4 )) || continue
    (( b[0] < x0 )) && x0=${b[0]}
    (( b[1] < y0 )) && y0=${b[1]}
    (( b[0] + b[2] > x1 )) && x1=$((b[0] + b[2]))
    (( b[1] + b[3] > y1 )) && y1=$((b[1] + b[3]))
  done
  (( x1 > x0 && y1 > y0 )) || return 1
  convert "$shot" -crop "${g[2]}x$((y1 - y0))+0+$y0" +repage "$shot" 2>/dev/null || return 1
  read -r -a b <<<"$(colour_box "$shot" C0C0C0)"
  if (( ${#b[@]} == 4 )); then
    (( b[0] < x0 )) && x0=${b[0]}
    (( b[0] + b[2] > x1 )) && x1=$((b[0] + b[2]))
  fi
  echo "$x0 $y0 $((x1 - x0)) $((y1 - y0))"
}
picture_is() { [[ "$(picture_box)" == "$1" ]]; }

# The stand-in's picture fills a video area of 640x480 (a 320x240 video,
# doubled to the least width) at the top of the client area, edge to edge;
# under it the strip's 32 rows (at Wine's 96 DPI), then the bottom of the
# frame, as thick as its sides.
expect_windowed_picture() {
  local g border expected
  read -r -a g <<<"$(geometry "$main")"
  border=$(( (g[2] - 640) / 2 ))
  expected="$border $((g[3] - border - 32 - 480)) 640 480"
  until_ok "$patience" picture_is "$expected" ||
    fail "the picture lies at '$(picture_box)' in the window '${g[*]}', expected '$expected':" \
      "a 640x480 video area over a strip of 32 rows"
}

# What the stand-in saw of keys and playback, in order: the slave commands
# our keys stand for, any key message to its window, and its state lines.
key_lines() {
  grep -E '^(key .*|slave pause|slave seek -?10 0|(paused|playing|seek) [0-9]{2}:[0-9]{2})$' "$log" 2>/dev/null
}
count_at_least() { (( $(key_lines | wc -l) >= $1 )); }

# expect_keys COMMAND STATE: the next lines are the slave COMMAND the key
# stands for, then the stand-in's state line, matching STATE (a regex on its
# "paused/playing/seek mm:ss" line), as the command moved it.
seen=0
expect_keys() {
  local expected=("slave $1" "$2")
  until_ok "$patience" count_at_least $((seen + 2)) ||
    fail "the stand-in did not get '$1' within $((patience / 10)) s"
  local got i
  mapfile -t got < <(key_lines | sed -n "$((seen + 1)),$((seen + 2))p")
  for i in 0 1; do
    [[ "${got[$i]}" =~ ^${expected[$i]}$ ]] ||
      fail "stand-in line $((seen + i + 1)) of keys is '${got[$i]}', expected '${expected[$i]}'"
  done
  state_line=${got[1]}
  seen=$((seen + 2))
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

into_work "$media"
name=$(basename "$media")
path=$(winepath -w "$work/$name" 2>/dev/null)
[[ "$path" == *"\\$name" ]] || fail "winepath gave '$path' for $work/$name"
LUMIVO_STANDIN_LOG=$(winepath -w "$log" 2>/dev/null)
export LUMIVO_STANDIN_LOG
started=$SECONDS
playing_title="Lumivo - $path"
idle_title="Lumivo - ${LUMIVO_WEB_HOST:-lumivo.example.org}"

step="idle"
start_lumivo
expect_title "$idle_title"
until_ok "$patience" focused_on "$main" || fail "the main window did not get the focus"
snap

step="open-dialog"
file_menu Return
dialog=$(find_window "$patience" '^Open$')
[[ -n "$dialog" ]] || fail "File > Open... did not show a dialog named Open"
until_ok "$patience" focused_on "$dialog" || fail "the open dialog did not get the focus"
# The dialog puts the focus in its file name box as it finishes laying out,
# and lists the folder's files last.
until_ok "$patience" painted "$dialog" || fail "the open dialog shows nothing"
xdotool type --delay 20 "$path" 2>/dev/null
xdotool keyup shift 2>/dev/null
snap

step="open"
press "$dialog" Return
until_ok "$patience" not xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 ||
  fail "Return did not close the open dialog on the typed path"
until_ok "$patience" grep -q '^drawn ' "$log" 2>/dev/null ||
  fail "the stand-in player did not draw within $((patience / 10)) s"
# As a player does with -wid: a window of its own inside the one Lumivo
# passed, which shows the picture.
wid=$(grep '^cmdline .* -wid ' "$log" | sed -E 's/.* -wid ([0-9]+) .*/\1/')
own=$(sed -nE "s/^window ([0-9]+) in $wid\$/\1/p" "$log")
[[ -n "$own" ]] || fail "the stand-in made no window inside the -wid $wid that Lumivo passed"
[[ "$(grep '^drawn ' "$log")" == "drawn $own" ]] ||
  fail "the stand-in's '$(grep '^drawn ' "$log")' is not its window $own inside Lumivo's"
player_runs() { ours mplayer >/dev/null; }
player_runs || fail "no mplayer.exe from $work is seen running"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "Lumivo's window does not show the stand-in's bars"
until_ok "$patience" focused_on "$main" || fail "the main window did not get the focus back"
expect_windowed_picture
snap

step="pause"
press "$main" p
expect_keys pause 'paused [0-9]{2}:[0-9]{2}'
at=${state_line#paused }
expect_title "$playing_title"
snap

step="click"
read -r -a g <<<"$(geometry "$main")"
read -r -a p <<<"$(picture_box)"
(( ${#p[@]} == 4 )) || fail "no picture to click in"
# In the picture, below the stand-in's text panel at its middle.
xdotool mousemove $((g[0] + p[0] + p[2] / 2)) $((g[1] + p[1] + p[3] * 7 / 8)) click 1 2>/dev/null
# Paused until now, so it plays on from where it stood.
expect_keys pause "playing $at"
expect_title "$playing_title"
snap

# A seek ends a pause in the player; while it plays, the position moves on
# between the keys, so only the jump itself is checked.
step="forward"
press "$main" Right
expect_keys 'seek 10 0' 'seek [0-9]{2}:[0-9]{2}'
snap

step="backward"
press "$main" Left
expect_keys 'seek -10 0' 'seek [0-9]{2}:[0-9]{2}'
snap

step="fullscreen"
windowed=$(geometry "$main")
press "$main" f
until_ok "$patience" geometry_is "0 0 $screen_width $screen_height" ||
  fail "F left the window at '$(geometry "$main")', expected the whole screen '0 0 $screen_width $screen_height'"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "the stand-in's bars are not shown in full screen"
# The video area takes the whole screen; the strip stays hidden while the
# pointer is away from the bottom edge.
until_ok "$patience" picture_is "0 0 $screen_width $screen_height" ||
  fail "the picture lies at '$(picture_box)' in full screen, expected the whole screen"
snap

step="escape"
press "$main" Escape
until_ok "$patience" geometry_is "$windowed" ||
  fail "Escape left the window at '$(geometry "$main")', expected it back at '$windowed'"
expect_title "$playing_title"
until_ok "$patience" shows_bars || fail "the stand-in's bars are not shown after leaving full screen"
# Where the picture lies is not read again here: what the stand-in painted
# through Lumivo's window while it was on its way back may stay on the frame,
# the menu bar and the strip until something paints them over.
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
lumivo_ended "File > Exit"

# Nothing reached the player beyond the four key presses and the click.
step="log"
(( $(key_lines | wc -l) == seen )) ||
  fail "the stand-in got more than the expected keys: $(key_lines | sed -n "$((seen + 1)),\$p" | tr '\n' ';')"
echo "PASS: opened, paused, sought, resumed, full screen and back, stopped and exited in $((SECONDS - started)) s"
