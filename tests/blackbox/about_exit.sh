#!/usr/bin/env bash
# A new user's first minute, from outside: start lumivo.exe from a folder of
# its own, open Help > About with the keyboard, dismiss the box with Return,
# close the window with Alt+F4, and expect the process to end.
# Usage: about_exit.sh BIN_DIR OUT_DIR   (needs DISPLAY and a Wine prefix)
set -uo pipefail

bin="$1"
out="$2"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" about

into_work
start_lumivo
echo "main window: $main '$(xdotool getwindowname "$main")'"

# Keyboard only: F10 enters the menu bar on File; two steps right is Help,
# Down opens it on its first item, About, and Return chooses it. A Return
# sent before the menu is up would only open it.
step="about"
press "$main" F10 Right Right Down
until_ok "$patience" menu_shown || fail "F10, Right, Right, Down did not drop down the Help menu"
press "$main" Return
about=$(find_window "$patience" '^About$')
[[ -n "$about" ]] || fail "Help > About did not open a box named About"
echo "about box: $about"
until_ok "$patience" painted "$about" || fail "the About box shows no text"
import -window root "$out/about.png" || fail "screenshot failed"
echo "screenshot: $out/about.png"

press "$about" Return
until_ok "$patience" not xdotool search --onlyvisible --name '^About$' >/dev/null ||
  fail "Return did not dismiss the About box"
kill -0 "$pid" 2>/dev/null || fail "dismissing About ended the program"

step="exit"
press "$main" alt+F4
lumivo_ended "Alt+F4"
echo "PASS: About shown and dismissed, Alt+F4 ended lumivo.exe"
