#!/usr/bin/env bash
# Builds the release packages of a build folder, as a release would, and
# checks that both appear and that a package without a player says so.
# Usage: build_packages.sh BUILD_DIR PACKAGE_DIR NAME [PLAYER_EXE]
set -uo pipefail

build="$1" dir="$2" name="$3" player="${4:-}"
note="No real mplayer.exe named (LUMIVO_PLAYER_EXE)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$dir/$name.zip" "$dir/$name-setup.exe"
cmake --build "$build" --target package 2>&1 | tee "$log"
((PIPESTATUS[0] == 0)) || fail "the package target failed"

for file in "$name.zip" "$name-setup.exe"; do
  [[ -s "$dir/$file" ]] || fail "$dir/$file was not made"
  (cd "$dir" && sha256sum -c --quiet "$file.sha256") || fail "$file does not match its checksum file"
done

# One note per package, so neither passes unnoticed.
notes=$(grep -cF "$note" "$log")
if [[ -z "$player" ]]; then
  ((notes == 2)) || fail "expected the no-player note once per package, got it $notes times"
else
  ((notes == 0)) || fail "the no-player note appeared although $player is named"
fi
echo "PASS: $name.zip and $name-setup.exe made"
