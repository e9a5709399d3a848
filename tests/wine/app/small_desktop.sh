#!/usr/bin/env bash
# Runs test cases of a program inside a Wine virtual desktop of the given
# size, e.g. one smaller than the window. explorer does not pass the exit
# code on, so the verdict comes from the program's XML report: at least one
# case ran, none failed and none was skipped.
# Usage: small_desktop.sh EXE GTEST_FILTER DISPLAY_RESET_EXE [WIDTHxHEIGHT]
set -u
exe=$1 filter=$2 reset=$3 size=${4:-500x300}
report=$(mktemp --suffix=.xml)
read -r x_width x_height < <(xdotool getdisplaygeometry 2>/dev/null)

# The virtual desktop's size outlives it in the wineserver: put the screen
# back for the tests that run after this one. The reset fails once Wine has
# closed the idle default desktop (a run of a few seconds is enough); a
# desktop of the X screen's own size then puts the size back.
screen_is_back() { [[ "$(wine "$reset" 2>/dev/null)" == *" ${x_width}x${x_height}"* ]]; }
restore_screen() {
  rm -f "$report"
  wine "$reset" >/dev/null 2>&1 && return
  [[ -n "${x_width:-}" ]] || return
  wine explorer /desktop="lumivo-screen,${x_width}x${x_height}" "$reset" >/dev/null 2>&1
  for _ in $(seq 60); do screen_is_back && return; sleep 0.5; done
  echo "small_desktop.sh: the screen did not come back to ${x_width}x${x_height}" >&2
}
trap restore_screen EXIT

wine explorer /desktop="lumivo-$size,$size" "$exe" --gtest_filter="$filter" \
  --gtest_output="xml:$(winepath -w "$report")"
# The report may come after explorer has returned; it is whole once closed.
for _ in $(seq 600); do grep -q '</testsuites>' "$report" 2>/dev/null && break; sleep 0.1; done
cat "$report"
summary=$(grep -m1 '<testsuites ' "$report")
[[ "$summary" =~ \ tests=\"[1-9][0-9]*\" ]] && [[ "$summary" == *' failures="0"'* ]] \
  && [[ "$summary" == *' errors="0"'* ]] && ! grep -q '<skipped' "$report"
