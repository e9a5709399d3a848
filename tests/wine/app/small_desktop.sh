#!/usr/bin/env bash
# Runs one test program inside a Wine virtual desktop of 500 by 300 pixels,
# so the window is larger than the desktop. explorer does not pass the exit
# code on, so the verdict comes from the program's XML report.
set -u
exe=$1 filter=$2 reset=$3
report=$(mktemp --suffix=.xml)
# The virtual desktop's size outlives it in the wineserver: put the screen
# back for the tests that run after this one.
trap 'rm -f "$report"; wine "$reset" >/dev/null 2>&1' EXIT
wine explorer /desktop=lumivo-small,500x300 "$exe" --gtest_filter="$filter" --gtest_output="xml:$(winepath -w "$report")"
# The report may come after explorer has returned; it is whole once closed.
for _ in $(seq 600); do grep -q '</testsuites>' "$report" 2>/dev/null && break; sleep 0.1; done
cat "$report"
grep -q 'tests="1"' "$report" && grep -q 'failures="0"' "$report" && grep -q 'skipped="0"' "$report" \
  && ! grep -q '<skipped' "$report"
