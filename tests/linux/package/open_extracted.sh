#!/usr/bin/env bash
# The program as the package delivers it: unpacked into a scratch folder
# and handed to a checker, which runs it as COMMAND <lumivo> ARGS...
# Usage: open_extracted.sh DEB COMMAND [ARGS...]
set -uo pipefail

deb="$1"
shift
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || { echo "FAIL: cannot unpack $deb" >&2; exit 1; }
lumivo="$root/usr/bin/lumivo"
[[ -x "$lumivo" ]] || { echo "FAIL: $deb holds no /usr/bin/lumivo" >&2; exit 1; }

"$1" "$lumivo" "${@:2}"
status=$?
((status == 0)) || { echo "FAIL: $1 failed on the unpacked $lumivo (exit $status)" >&2; exit 1; }
echo "PASS: the unpacked lumivo passed $(basename "$1")"
