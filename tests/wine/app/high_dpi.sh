#!/usr/bin/env bash
# Runs test cases of a program with Wine's system DPI at the given value:
# the LogPixels setting, which each Wine program reads as it starts. The
# setting is put back afterwards. The cases get the DPI in LUMIVO_TEST_DPI,
# so they can tell that it took. Passes when at least one case ran, none
# failed and none was skipped.
# Usage: high_dpi.sh EXE GTEST_FILTER DPI
set -u
exe=$1 filter=$2 dpi=$3
key='HKCU\Control Panel\Desktop'
output=$(mktemp)
old=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }')

restore() {
  rm -f "$output"
  if [[ -n "$old" ]]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d $((old)) /f
  else
    wine reg delete "$key" /v LogPixels /f
  fi </dev/null >/dev/null 2>&1
}
trap restore EXIT

wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1 || exit 1
# To a file: a Wine service started meanwhile could hold a pipe open.
LUMIVO_TEST_DPI=$dpi wine "$exe" --gtest_filter="$filter" </dev/null >"$output" 2>&1
rc=$?
cat "$output"
[[ $rc -eq 0 ]] && grep -q '^\[  PASSED  \] [1-9]' "$output" && ! grep -q '^\[  SKIPPED \]' "$output"
