#!/usr/bin/env bash
# Under a window manager: Openbox on the display, and Wine letting it manage
# lumivo.exe's window (Managed=Y for lumivo.exe alone). The real player plays
# a 4:3 clip, and the window is resized from outside: dragged larger with Alt
# and the right button (Openbox's resize, which keeps the size the drag ends
# on), then set to 900x600. Whatever size the manager keeps, the strip shows
# whole at the bottom of the window as the X server has it, with the black
# video area right above it. Read off the screen: under Wine the player's
# picture does not show, the strip does.
# Usage: managed_resize.sh BIN_DIR REAL_PLAYER MEDIA_FILE OUT_DIR
# (needs DISPLAY, a Wine prefix and a running wineserver)
set -uo pipefail

bin="$1"
player="$2"
media="$3"
out="$4"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" managed
command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh)"

managed_key='HKCU\Software\Wine\AppDefaults\lumivo.exe\X11 Driver'
wm=""
watchdog=""
undo_manager() {
  [[ -n "$watchdog" ]] && kill "$watchdog" 2>/dev/null
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null
  wine reg delete "$managed_key" /f </dev/null >/dev/null 2>&1
}
trap 'undo_manager; leave' EXIT

# The manager named on the root window, if that window still exists and
# names itself: one that died leaves the root's property behind.
live_manager() {
  local id self
  id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
  [[ -n "$id" ]] || return 1
  self=$(xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)
  [[ "$self" == "$id" ]] && xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/.*= //p'
}

step="manager"
if other=$(live_manager); then fail "a window manager already runs on $DISPLAY: $other"; fi
mkdir -p "$work/openbox"
XDG_CONFIG_HOME="$work/openbox" XDG_CACHE_HOME="$work/openbox" openbox --sm-disable </dev/null \
  > >(sed -u 's/^/openbox: /' >&2) 2>&1 &
wm=$!
# SIGKILL runs no trap: the manager must not outlive this test.
(
  trap '' TERM INT HUP
  while kill -0 $$ 2>/dev/null; do sleep 0.5; done
  kill "$wm" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
watchdog=$!
openbox_ready() {
  kill -0 "$wm" 2>/dev/null || fail "openbox ended (its output is above)"
  [[ "$(live_manager)" == *Openbox* ]]
}
until_ok "$patience" openbox_ready || fail "openbox did not name itself on the root window"
wine reg add "$managed_key" /v Managed /d Y /f </dev/null >/dev/null 2>&1 || fail "cannot let the manager manage lumivo.exe"

step="open"
cp "$bin/lumivo.exe" "$player" "$media" "$work/" || fail "cannot copy the programs and $media"
cd "$work" || fail "cannot enter $work"
wine "$work/lumivo.exe" "$(basename "$media")" </dev/null >"$work/wine.log" 2>&1 &
pid=$!
# xdotool's search gives up at once when a window goes while it looks (Wine
# makes and drops helper windows as it starts): asked again until found.
clip_window() {
  main=$(xdotool search --onlyvisible --name "^Lumivo - .*$(basename "$media")" 2>/dev/null | head -n 1)
  [[ -n "$main" ]]
}
until_ok "$patience" clip_window || fail "the window for the clip did not appear"
until_ok "$patience" ours mplayer >/dev/null || fail "the player did not start"

# The window's own X window as "X Y W H" on the screen. xdotool's geometry
# counts the manager's frame in once more.
client_box() {
  xwininfo -id "$main" 2>/dev/null | awk -F: '
    /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /^ *Width/ {w = $2} /^ *Height/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}'
}

# The strip at 96 dpi, and what shows of it: the rows at the bottom of the
# window's left edge that are not black, up to the video area's black.
strip_rows=32
shown_strip() {
  local g
  read -r -a g <<<"$(client_box)"
  import -window root -crop "1x${g[3]}+$((g[0] + 1))+${g[1]}" txt:- 2>/dev/null |
    awk -F'[ ,:]+' 'NR > 1 { black[$2] = ($0 ~ /#000000/); last = $2 } END {
      n = 0; for (y = last; y >= 0 && !black[y]; --y) n++
      m = 0; for (; y >= 0 && black[y]; --y) m++
      print n, (m > 0 ? "black above" : "no black"), m
    }'
}
strip_whole() { [[ "$(shown_strip)" == "$strip_rows black above "* ]]; }
# The black video area above the strip has the clip's 4:3 shape: the fit
# came once the size stood still (and the next change starts from it).
fitted() {
  local s w
  read -r -a s <<<"$(shown_strip)"
  w=$(client_box | awk '{print $3}')
  (( s[0] == strip_rows && s[3] > 0 && (w * 3 - s[3] * 4) ** 2 <= 16 ))
}
more_on_failure() {
  echo "window: $(client_box), strip rows shown: $(shown_strip)"
  xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null
}

step="played"
until_ok "$patience" strip_whole || fail "the strip does not show whole under the video as the clip plays"
[[ "$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null)" == *"= "* ]] || fail "Openbox does not frame the window"

step="dragged"
read -r -a g <<<"$(client_box)"
x=$((g[0] + g[2] - 20)) y=$((g[1] + g[3] - 60))
xdotool mousemove "$x" "$y" sleep 0.2 keydown alt mousedown 3 sleep 0.2 \
  mousemove $((x + 90)) $((y + 60)) sleep 0.2 mousemove $((x + 180)) $((y + 120)) sleep 0.2 mouseup 3 keyup alt
resized() { [[ "$(client_box)" != "${g[*]}" ]]; }
until_ok "$patience" resized || fail "the drag did not resize the window"
until_ok "$patience" strip_whole || fail "after the drag the strip does not show whole"
until_ok "$patience" fitted || fail "after the drag the video area does not keep the clip's shape"

step="sized"
xdotool windowsize "$main" 900 600 || fail "xdotool windowsize failed"
width_900() { [[ "$(client_box | awk '{print $3}')" == 900 ]]; }
until_ok "$patience" width_900 || fail "the window did not take the width 900"
until_ok "$patience" strip_whole || fail "after the size 900x600 the strip does not show whole"
until_ok "$patience" fitted || fail "after the size 900x600 the video area does not keep the clip's shape"
echo "the strip shows whole: $(client_box) ($(shown_strip))"
