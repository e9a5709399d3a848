# What the black-box scripts share; each sources it first, after setting
# $bin (the folder of lumivo.exe and mplayer.exe) and $out (where pictures
# go), with a name for its work folder: source common.sh NAME
# It skips (exit 77) without DISPLAY, makes the work folder ($work) and
# removes it at exit with anything of ours still running there, and gives
# waiting, real key presses, the start and end of lumivo.exe ($pid, its main
# window $main) and a failure report (fail). A script may add lines to that
# report in a function more_on_failure, and names what it does in $step.

[[ -n "${DISPLAY:-}" ]] || { echo "SKIP: no DISPLAY"; exit 77; }
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivo-$1.XXXXXX")
tag=$(basename "$work")
pid=""
main=""
step="start"

# How long, in tenths of a second, any one awaited change may take: generous,
# as it only costs time when something is broken or the machine is loaded.
patience=300

# Our programs, told apart from any other by the unique folder in their
# command line: a Unix path for lumivo.exe, a Windows one for the player.
ours() { pgrep -f "${tag//./\\.}[\\\\/]$1\\.exe"; }

leave() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
  fi
  local left
  left=$( (ours lumivo; ours mplayer) 2>/dev/null)
  [[ -n "$left" ]] && kill $left 2>/dev/null
  xdotool keyup alt shift F4 F10 Return Escape Down Up Right Left p s f 2>/dev/null
  cd / && rm -rf "$work"
}
trap leave EXIT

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
  if declare -F more_on_failure >/dev/null; then more_on_failure >&2; fi
  tail -n 20 "$work/wine.log" >&2 2>/dev/null
  exit 1
}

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
# comes next (the next test's). So every key is released explicitly.
press() {
  local win="$1"; shift
  xdotool key --window "$win" --delay 150 "$@" 2>/dev/null
  xdotool keyup "$@" 2>/dev/null
}

# The window's outer rectangle as "X Y W H".
geometry() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null |
    awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# The colours the window shows, one a line.
colours_of() {
  local g
  read -r -a g <<<"$(geometry "$1")"
  import -window root -crop "${g[2]}x${g[3]}+${g[0]}+${g[1]}" png:- 2>/dev/null |
    convert - -unique-colors txt:- 2>/dev/null | grep -E ' #[0-9A-F]{6} '
}

# A box is painted once it shows its text: more than its frame's few colours.
painted() { (( $(colours_of "$1" | wc -l) > 8 )); }

# A dropped-down menu is a window of our process besides the main one.
menu_shown() {
  xdotool search --onlyvisible --classname '^lumivo\.exe$' 2>/dev/null | grep -qvx "$main"
}

# into_work FILES...: copies the programs and FILES into the work folder and
# goes there.
into_work() {
  cp "$bin/lumivo.exe" "$bin/mplayer.exe" "$@" "$work/" || fail "cannot copy the programs and $* from $bin"
  cd "$work" || fail "cannot enter $work"
}

# Starts lumivo.exe from the work folder and waits for its main window.
start_lumivo() {
  # No history from an earlier script: nothing resumes where it left a clip.
  rm -rf "${WINEPREFIX:-$HOME/.wine}"/drive_c/users/*/AppData/Local/Lumivo
  wine "$work/lumivo.exe" </dev/null >"$work/wine.log" 2>&1 &
  pid=$!
  main=$(find_window "$patience" '^Lumivo - ')
  [[ -n "$main" ]] || fail "the main window did not appear"
  ours lumivo >/dev/null || fail "no lumivo.exe from $work is seen running"
}

# lumivo_ended WHAT: lumivo.exe ends after WHAT, with exit code 0 and no
# program of ours left behind.
lumivo_ended() {
  until_ok "$patience" not kill -0 "$pid" 2>/dev/null ||
    fail "lumivo.exe still runs $((patience / 10)) s after $1"
  wait "$pid"
  local rc=$?
  pid=""
  [[ $rc -eq 0 ]] || fail "lumivo.exe exited with $rc"
  until_ok "$patience" not ours lumivo >/dev/null || fail "a lumivo.exe from $work is left: $(ours lumivo)"
  not ours mplayer >/dev/null || fail "an mplayer.exe from $work is left: $(ours mplayer)"
}
