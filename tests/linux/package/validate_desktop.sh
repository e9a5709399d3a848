#!/usr/bin/env bash
# The launcher as the desktop's own checker reads it. desktop-file-validate
# exits 0 even on errors it calls "will be fatal in the future", so its
# report is read, not its exit code; hints are shown but pass.
# Usage: validate_desktop.sh FILE.desktop
set -uo pipefail

file="$1"
command -v desktop-file-validate >/dev/null || { echo "FAIL: desktop-file-validate missing (package desktop-file-utils)" >&2; exit 1; }

report=$(desktop-file-validate "$file" 2>&1)
status=$?
[[ -n "$report" ]] && echo "$report"
if ((status != 0)) || grep -qE ': (error|warning):' <<<"$report"; then
  echo "FAIL: $file has errors or warnings" >&2
  exit 1
fi
echo "PASS: $file is a valid desktop entry"
