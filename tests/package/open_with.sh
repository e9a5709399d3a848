#!/usr/bin/env bash
# "Open with" as a user meets it, under Wine. The installer offers Lumivo for
# .flv and .f4v (Applications\lumivo.exe with its SupportedTypes, and our
# ProgID among each type's OpenWithProgids) in the hive of its mode, without
# taking the default program; the registered command opens a file in the
# installed Lumivo; the uninstaller takes back exactly what it wrote, and
# what another program registered for the same types stays. The portable
# ZIP's lumivo.exe opens a file from its command line as well and registers
# nothing.
# Usage: open_with.sh MODE PACKAGE_DIR NAME STANDIN_EXE MEDIA_FILE [PLAYER_EXE]
#   MODE  per_user   the installer, for the current user (HKCU)
#         all_users  the installer with /ALLUSERS (HKLM)
#         portable   the ZIP, unpacked into a folder of its own
#   STANDIN_EXE goes beside lumivo.exe when the package holds no player.
# Needs DISPLAY and a Wine prefix (WINEPREFIX).
set -uo pipefail

mode="$1" pkgdir="$2" name="$3" standin="$4" media="$5" player="${6:-}"
[[ -n "${DISPLAY:-}" && -n "${WINEPREFIX:-}" ]] || { echo "SKIP: no DISPLAY or WINEPREFIX"; exit 77; }
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

progid='Lumivo.FlashVideo'
other='Other.Player.flv'  # what another program registered before us
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivo'
winvar() { wine cmd /c echo "%$1%" 2>/dev/null </dev/null | tr -d '\r'; }
unixpath() { winepath -u "$1" 2>/dev/null; }
winpath() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

case "$mode" in
  per_user) args=(/S) hive=HKCU otherhive=HKLM win_dir="$(winvar LOCALAPPDATA)\\Programs\\Lumivo" ;;
  all_users) args=(/S /ALLUSERS) hive=HKLM otherhive=HKCU win_dir="$(winvar ProgramFiles)\\Lumivo" ;;
  portable) ;;
  *) echo "open_with.sh: unknown mode '$mode'" >&2; exit 2 ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivo-openwith.XXXXXX")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
fatal() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {  # wait_for TENTHS CMD...: until CMD succeeds
  local tries="$1"; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
no_window() { [[ -z "$(xdotool search --onlyvisible --name '^Lumivo - ' 2>/dev/null)" ]]; }

# --- the registry, read through Wine's reg ---
# wine reg query ARGS...: what it printed. Under load Wine's launcher now
# and then fails to start reg.exe at all (it prints "ShellExecuteEx failed"
# and exits non-zero), so an answer that names no key is asked again, three
# times at most: a key or value that is not there costs three asks.
reg_query() {
  local out=""
  for _ in 1 2 3; do
    out=$(wine reg query "$@" 2>/dev/null) && [[ "$out" == *HKEY_* ]] && break
  done
  [[ "$out" == *HKEY_* ]] || return 1
  printf '%s\n' "$out"
}
haskey() { reg_query "$1" >/dev/null; }
# Every key under both hives' Classes.
classes_dump() {
  local h
  for h in HKCU HKLM; do
    reg_query "$(classes "$h")" /s || echo "(reg query of $(classes "$h") failed)"
  done | tr -d '\r'
}
# regline KEY NAME: "TYPE DATA" of one value ("" names the default value);
# nothing when it is not set.
regline() {
  local out
  if [[ -z "$2" ]]; then out=$(reg_query "$1" /ve); else out=$(reg_query "$1" /v "$2"); fi
  local label="${2:-(Default)}"
  tr -d '\r' <<<"$out" | awk -v n="$label" '
    { line = $0; sub(/^ +/, "", line) }
    index(line, n) == 1 && substr(line, length(n) + 1) ~ /^ +REG_/ {
      rest = substr(line, length(n) + 1); sub(/^ +/, "", rest)
      type = rest; sub(/ .*/, "", type)
      data = substr(rest, length(type) + 1); sub(/^ +/, "", data)
      if (data != "(value not set)") print type " " data
      exit }'
}
regdata() { local l; l=$(regline "$1" "$2"); echo "${l#* }"; }
hasvalue() { [[ -n "$(regline "$1" "$2")" ]]; }

classes() { echo "$1\\Software\\Classes"; }
# Every key of ours, in the hive given.
our_keys() { echo "$(classes "$1")\\Applications\\lumivo.exe" "$(classes "$1")\\$progid"; }

# --- opening a file the way the registration does ---
clip_win=""
log=""
prepare_clip() {
  mkdir -p "$work/My Videos"
  cp "$media" "$work/My Videos/clip one.flv" || fatal "cannot copy $media"
  clip_win=$(winpath "$work/My Videos/clip one.flv")
  [[ -n "$clip_win" ]] || fatal "cannot map $work to a Windows path"
}

# open_file EXE: runs EXE with the clip as its one argument, checks the
# caption (and the stand-in's play run), then closes it with Alt+F4.
open_file() {
  local exe="$1"
  local env=()
  if [[ -z "$player" ]]; then
    log="$work/standin.log"
    rm -f "$log"
    env=(LUMIVO_STANDIN_LOG="$(winpath "$log")")
  fi
  env "${env[@]}" wine "$exe" "$clip_win" </dev/null >/dev/null 2>&1 &
  local main
  main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Lumivo - [A-Z]:' 2>/dev/null | head -n 1)
  if [[ -z "$main" ]]; then
    fail "$exe \"$clip_win\" showed no window with the file's caption"
    return
  fi
  local caption
  caption=$(xdotool getwindowname "$main")
  echo "window: $caption"
  [[ "$caption" == "Lumivo - $clip_win" ]] || fail "the caption is '$caption', not 'Lumivo - $clip_win'"
  if [[ -z "$player" ]]; then
    wait_for 200 grep -q "^cmdline .* -wid [0-9]* .*\"$(sed 's/[][\.*^$]/\\&/g' <<<"$clip_win")\"" "$log" ||
      fail "the stand-in logged no play run of $clip_win"
  fi
  xdotool key --window "$main" alt+F4 2>/dev/null
  xdotool keyup alt+F4 2>/dev/null
  wait_for 100 no_window || fail "Alt+F4 did not close Lumivo"
}

armed=0  # set once this run has written to the registry
cleanup() {
  xdotool keyup alt F4 2>/dev/null
  if ((armed)); then
    for key in $(our_keys "$hive"); do wine reg delete "$key" /f >/dev/null 2>&1; done
    wine reg delete "$hive\\$uninstall_key" /f >/dev/null 2>&1
    wine reg delete "$(classes "$hive")\\.flv" /f >/dev/null 2>&1
    wine reg delete "$(classes "$hive")\\.f4v" /f >/dev/null 2>&1
    [[ -n "${dir:-}" ]] && rm -rf "$dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

no_window || fatal "a Lumivo window is already open"
prepare_clip

if [[ "$mode" == portable ]]; then
  unzip -q "$pkgdir/$name.zip" -d "$work" || fatal "cannot unpack $name.zip"
  app="$work/$name"
  [[ -n "$player" ]] || cp "$standin" "$app/mplayer.exe"
  before=$(classes_dump)
  open_file "$app/lumivo.exe"
  after=$(classes_dump)
  [[ "$before" == "$after" ]] || fail "the portable Lumivo changed the registry: $(diff <(echo "$before") <(echo "$after") | head -n 20)"
  ((failures == 0)) || exit 1
  echo "PASS: the portable Lumivo opens a file from its command line and registers nothing"
  exit 0
fi

dir=$(unixpath "$win_dir")
[[ -n "$dir" ]] || fatal "cannot map $win_dir"
base=$(classes "$hive")
app_key="$base\\Applications\\lumivo.exe"
command_expected="\"$win_dir\\lumivo.exe\" \"%1\""

for key in $(our_keys HKCU) $(our_keys HKLM); do
  haskey "$key" && fatal "$key is there before installing"
done
haskey "$hive\\$uninstall_key" && fatal "Lumivo is installed already"
# Another program already has .flv, as its default and in "Open with".
armed=1
wine reg add "$base\\.flv" /ve /d "$other" /f >/dev/null 2>&1 || fatal "cannot write $base\\.flv"
wine reg add "$base\\.flv\\OpenWithProgids" /v "$other" /d "" /f >/dev/null 2>&1
wine reg delete "$base\\.f4v" /f >/dev/null 2>&1

echo "installing: $name-setup.exe ${args[*]}"
(cd "$pkgdir" && wine cmd /c "$name-setup.exe ${args[*]}" </dev/null >/dev/null 2>&1) || fatal "the installer failed"
[[ -f "$dir/lumivo.exe" ]] || fatal "$win_dir\\lumivo.exe was not installed"

# Applications\lumivo.exe: the program for the "Open with" list, and its types.
[[ "$(regdata "$app_key\\shell\\open\\command" "")" == "$command_expected" ]] ||
  fail "$app_key open command is '$(regdata "$app_key\\shell\\open\\command" "")', not '$command_expected'"
[[ "$(regdata "$app_key" FriendlyAppName)" == Lumivo ]] || fail "$app_key has no FriendlyAppName Lumivo"
for ext in .flv .f4v; do
  hasvalue "$app_key\\SupportedTypes" "$ext" || fail "$app_key\\SupportedTypes lacks $ext"
done
# The ProgID with its icon and open command.
[[ "$(regdata "$base\\$progid\\shell\\open\\command" "")" == "$command_expected" ]] ||
  fail "$progid open command is '$(regdata "$base\\$progid\\shell\\open\\command" "")'"
[[ "$(regdata "$base\\$progid\\DefaultIcon" "")" == "$win_dir\\lumivo.exe,0" ]] ||
  fail "$progid icon is '$(regdata "$base\\$progid\\DefaultIcon" "")'"
# Each type lists the ProgID; the default program stays as it was.
for ext in .flv .f4v; do
  [[ "$(regline "$base\\$ext\\OpenWithProgids" "$progid")" == "REG_NONE "* ]] ||
    fail "$base\\$ext\\OpenWithProgids lacks $progid (REG_NONE): '$(regline "$base\\$ext\\OpenWithProgids" "$progid")'"
done
[[ "$(regdata "$base\\.flv" "")" == "$other" ]] || fail ".flv's default program became '$(regdata "$base\\.flv" "")'"
hasvalue "$base\\.flv\\OpenWithProgids" "$other" || fail "the other program left .flv's Open with list"
hasvalue "$base\\.f4v" "" && fail ".f4v got a default program: '$(regdata "$base\\.f4v" "")'"
# Nothing in the other hive.
for key in $(our_keys "$otherhive") "$(classes "$otherhive")\\.f4v\\OpenWithProgids"; do
  haskey "$key" && fail "$key was written too"
done

# The registered command opens a file in the installed Lumivo.
if [[ -z "$player" ]]; then
  cp "$standin" "$dir/mplayer.exe" || fail "cannot put the stand-in beside the installed lumivo.exe"
fi
open_file "$dir/lumivo.exe"

echo "uninstalling"
wine "$dir/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fatal "the uninstaller failed"
# It runs on from a copy in %TEMP%; the uninstall entry goes last.
wait_for 300 eval '! haskey "$hive\\$uninstall_key"' || fail "the uninstall entry is still there"
for key in $(our_keys "$hive") "$base\\.f4v"; do
  haskey "$key" && fail "$key is still there after uninstalling"
done
hasvalue "$base\\.flv\\OpenWithProgids" "$progid" && fail "$progid is still in .flv's Open with list"
[[ "$(regdata "$base\\.flv" "")" == "$other" ]] || fail "uninstalling took the other program's .flv default"
hasvalue "$base\\.flv\\OpenWithProgids" "$other" || fail "uninstalling took the other program's Open with entry"
wait_for 100 eval '[[ ! -e "$dir" ]]' || fail "$win_dir is still there, holding: $(find "$dir" -mindepth 1 -printf '%P ')"

((failures == 0)) || exit 1
echo "PASS: $mode \"Open with\" registration, use and removal"
