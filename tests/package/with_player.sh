#!/usr/bin/env bash
# The branch where a real player is named: a small build of lumivo.exe only,
# in a folder of its own, with LUMIVO_PLAYER_EXE naming a copy of the
# stand-in that plays the part of the real mplayer.exe. Its ZIP must ship
# that file beside lumivo.exe, and packaging must not warn.
# Usage: with_player.sh SOURCE_DIR TOOLCHAIN_FILE STANDIN_EXE WORK_DIR VERSION
set -uo pipefail

src="$1" toolchain="$2" standin="$3" work="$4" version="$5"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$work/build"
player="$work/player/mplayer.exe"
log="$work/package.log"
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/player"
# Copied only on change, so a rerun rebuilds nothing.
cmp -s "$standin" "$player" || cp "$standin" "$player" || fail "cannot copy $standin"

# No test programs, no optimising (this lumivo.exe is packed, never run), and
# install does not build everything first.
cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE= \
  -DLUMIVO_BUILD_TESTS=OFF -DLUMIVO_PLAYER_EXE="$player" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  >/dev/null || fail "configure failed"
cmake --build "$build" --target lumivo >/dev/null || fail "building lumivo failed"

name=$(sed -nE 's/^set\(CPACK_PACKAGE_FILE_NAME "(.*)"\)$/\1/p' "$build/CPackConfig.cmake")
[[ -n "$name" ]] || fail "no package name in $build/CPackConfig.cmake"
rm -f "$build/packages/$name"*
(cd "$build" && cpack --config CPackConfig.cmake) >"$log" 2>&1 || { cat "$log"; fail "cpack failed"; }
cat "$log"
! grep -qF "No real mplayer.exe named" "$log" || fail "packaging warned of a missing player although one is named"

bash "$here/check_contents.sh" "$build/packages" "$name" "$version" "$build/bin/lumivo.exe" "$player" ||
  fail "the packages are wrong; they stay in $build/packages"
# They ship the stand-in as a player: not to be picked up by mistake.
rm -f "$build/packages/$name"*
