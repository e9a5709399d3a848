#!/usr/bin/env bash
# The installer as a user meets it, under Wine: a silent install, the files,
# shortcut and uninstall entry in place, Lumivo started from its Start menu
# shortcut and closed, then a silent uninstall that leaves nothing behind.
# With a player shipped and OPEN_CHECK given, the installed Lumivo also opens
# MEDIA with that player (OPEN_CHECK is tests/wine/realplayer/InstalledOpen.cpp).
# Usage: install_uninstall.sh MODE SETUP_EXE VERSION LUMIVO_EXE [PLAYER_EXE [NOTICES_DIR
#        [OPEN_CHECK MEDIA WIDTH HEIGHT]]]
#   MODE  per_user      default folder, for the current user
#         per_user_dir  a folder of our own, with a space, given by /D=
#         all_users     /ALLUSERS: Program Files, for every user
# Needs DISPLAY and a Wine prefix (WINEPREFIX).
set -uo pipefail

mode="$1" setup="$2" version="$3" lumivo="$4" player="${5:-}" notices="${6:-}"
open_check="${7:-}" media="${8:-}" media_width="${9:-}" media_height="${10:-}"
[[ -n "${DISPLAY:-}" && -n "${WINEPREFIX:-}" ]] || { echo "SKIP: no DISPLAY or WINEPREFIX"; exit 77; }
# No menu entries on the host for the shortcuts made here.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivo'
winvar() { wine cmd /c echo "%$1%" 2>/dev/null </dev/null | tr -d '\r'; }
unixpath() { winepath -u "$1" 2>/dev/null; }

case "$mode" in
  per_user)
    args=(/S)
    win_dir="$(winvar LOCALAPPDATA)\\Programs\\Lumivo"
    hive=HKCU other=HKLM
    menu="$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs" ;;
  per_user_dir)
    win_dir="$(winvar TEMP)\\lumivo-pkg-$$\\Lumivo Test"
    args=(/S "/D=$win_dir")  # /D= comes last
    hive=HKCU other=HKLM
    menu="$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs" ;;
  all_users)
    args=(/S /ALLUSERS)
    win_dir="$(winvar ProgramFiles)\\Lumivo"
    hive=HKLM other=HKCU
    menu="$(winvar ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs" ;;
  *) echo "install_uninstall.sh: unknown mode '$mode'" >&2; exit 2 ;;
esac
dir=$(unixpath "$win_dir")
lnk="$(unixpath "$menu")/Lumivo.lnk"
[[ -n "$dir" && "$lnk" == /* ]] || { echo "FAIL: cannot map the Windows folders ($win_dir, $menu)" >&2; exit 1; }

files_gone() { [[ ! -e "$dir" && ! -e "$lnk" ]]; }
entry_gone() { ! wine reg query "$hive\\$key" >/dev/null 2>&1; }
removed_all() { files_gone && entry_gone; }
cleanup() {
  xdotool keyup alt F4 2>/dev/null
  removed_all && return
  echo "cleaning up after a failure" >&2
  wine reg delete "$hive\\$key" /f >/dev/null 2>&1
  rm -rf "$dir" "$lnk"
  [[ "$mode" == per_user_dir ]] && rmdir "$(dirname "$dir")" 2>/dev/null
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
fatal() { echo "FAIL: $*" >&2; exit 1; }
# regval VALUE: one value of the uninstall entry as read into $entry.
regval() { sed -nE "s/^ +$1 +REG_[A-Z_]+ +(.*)$/\\1/p" <<<"$entry"; }
wait_for() {  # wait_for TENTHS CMD...: until CMD succeeds
  local tries="$1"; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
no_window() { [[ -z "$(xdotool search --onlyvisible --name '^Lumivo - ' 2>/dev/null)" ]]; }

# A run that failed half-way must not decide this one.
if ! removed_all; then
  echo "an earlier install is still there; removing it"
  cleanup
fi
no_window || fatal "a Lumivo window is already open"

# Typed as in a Windows console: Wine would quote an argument with a space,
# and NSIS takes /D= only unquoted.
echo "installing: $(basename "$setup") ${args[*]}"
(cd "$(dirname "$setup")" && wine cmd /c "$(basename "$setup") ${args[*]}" </dev/null >/dev/null 2>&1)
rc=$?
((rc == 0)) || fatal "the installer exited with $rc"

# Files: ours, byte for byte; a player only when one was named.
for f in lumivo.exe README.txt LICENSE.txt Uninstall.exe; do
  [[ -f "$dir/$f" ]] || fail "$win_dir\\$f is missing"
done
cmp -s "$dir/lumivo.exe" "$lumivo" || fail "the installed lumivo.exe is not the one built"
if [[ -n "$player" ]]; then
  cmp -s "$dir/mplayer.exe" "$player" || fail "the installed mplayer.exe is not $player"
  if [[ -n "$notices" ]]; then
    # The player's licences and the statement of its sources travel with it.
    cmp -s "$dir/MPLAYER-SOURCES.txt" "$notices/SOURCES.txt" || fail "MPLAYER-SOURCES.txt is missing or wrong"
    for f in "$notices"/licences/*; do
      cmp -s "$dir/licences/$(basename "$f")" "$f" || fail "licences\\$(basename "$f") is missing or wrong"
    done
  fi
else
  [[ ! -e "$dir/mplayer.exe" ]] || fail "an mplayer.exe was installed although no player is named"
fi

# Uninstall entry: in the hive of the mode, and only there.
entry=$(wine reg query "$hive\\$key" 2>/dev/null | tr -d '\r')
[[ "$(regval DisplayName)" == Lumivo ]] || fail "$hive\\$key has no DisplayName Lumivo"
[[ "$(regval DisplayVersion)" == "$version" ]] || fail "DisplayVersion is '$(regval DisplayVersion)', not $version"
[[ "$(regval InstallLocation)" == "$win_dir" ]] || fail "InstallLocation is '$(regval InstallLocation)', not $win_dir"
[[ "$(regval UninstallString)" == "\"$win_dir\\Uninstall.exe\"" ]] ||
  fail "UninstallString is '$(regval UninstallString)'"
[[ "$(regval QuietUninstallString)" == "\"$win_dir\\Uninstall.exe\" /S" ]] ||
  fail "QuietUninstallString is '$(regval QuietUninstallString)'"
! wine reg query "$other\\$key" >/dev/null 2>&1 || fail "$other\\$key was written too"

# Shortcut: in the Start menu of the mode, pointing at the installed program.
[[ -f "$lnk" ]] || fail "no shortcut $menu\\Lumivo.lnk"
if [[ -f "$lnk" ]]; then
  targets=$(strings -a "$lnk"; strings -a -el "$lnk")
  grep -qiF "$win_dir\\lumivo.exe" <<<"$targets" ||
    fail "the shortcut does not point at $win_dir\\lumivo.exe"
fi

if ((failures == 0)); then
  # Started the way a user starts it; Wine's start does not wait for a .lnk.
  wine start "$menu\\Lumivo.lnk" </dev/null >/dev/null 2>&1
  main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumivo - ' 2>/dev/null | head -n 1)
  if [[ -z "$main" ]]; then
    fail "the installed Lumivo showed no window"
  else
    echo "window: $(xdotool getwindowname "$main")"
    # A key that closes its window stays down unless released explicitly.
    xdotool key --window "$main" alt+F4 2>/dev/null
    xdotool keyup alt+F4 2>/dev/null
    wait_for 100 no_window || fail "Alt+F4 did not close the installed Lumivo"
  fi
fi

# The shipped player at work: a real file opened through the dialog.
if ((failures == 0)) && [[ -n "$player" && -n "$open_check" ]]; then
  echo "opening $(basename "$media") with the installed Lumivo and its player"
  wine "$open_check" "$win_dir\\lumivo.exe" "$(winepath -w "$media" 2>/dev/null)" "$media_width" "$media_height" \
    </dev/null 2>/dev/null | tr -d '\r'
  ((PIPESTATUS[0] == 0)) || fail "the installed Lumivo did not play $(basename "$media") with its player"
fi

# What a user may put beside it goes too: the player they were told to add.
if [[ -z "$player" && "$mode" == per_user_dir && -d "$dir" ]]; then
  echo "a player the user added" >"$dir/mplayer.exe"
fi

echo "uninstalling"
wine "$dir/Uninstall.exe" /S </dev/null >/dev/null 2>&1
rc=$?
((rc == 0)) || fatal "the uninstaller exited with $rc"
# The uninstaller runs on from a copy of itself in %TEMP%; the entry goes last.
if wait_for 300 files_gone; then
  wait_for 30 entry_gone || fail "the uninstall entry $hive\\$key is still there"
else
  [[ -e "$dir" ]] && fail "the folder is still there, holding: $(find "$dir" -mindepth 1 -printf '%P ')"
  [[ -e "$lnk" ]] && fail "the shortcut is still there"
fi
[[ "$mode" == per_user_dir ]] && rmdir "$(dirname "$dir")" 2>/dev/null

((failures == 0)) || exit 1
echo "PASS: $mode install, start and uninstall"
