#!/usr/bin/env bash
# Makes the Debian package the way a release does, through the package
# target, and checks that the named file appears and is a package.
# Usage: build_deb.sh BUILD_DIR DEB
set -uo pipefail

build="$1" deb="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$deb"
cmake --build "$build" --target package || fail "the package target failed"
[[ -s "$deb" ]] || fail "$deb was not made"
dpkg-deb --info "$deb" >/dev/null || fail "$deb is not a Debian package"
echo "PASS: $deb made"
