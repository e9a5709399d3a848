#!/usr/bin/env bash
# Debian's policy checker: no errors. Warnings and infos are shown for the
# log but pass.
# Usage: lintian.sh DEB
set -uo pipefail

deb="$1"
command -v lintian >/dev/null || { echo "FAIL: lintian missing (package lintian)" >&2; exit 1; }
# As root it only adds a warning line of its own.
lintian --display-info --fail-on error "$deb"
status=$?
((status == 0)) || { echo "FAIL: lintian reports errors in $deb (exit $status)" >&2; exit 1; }
echo "PASS: lintian finds no errors in $deb"
