#!/usr/bin/env bash
# What a user unpacks or installs: the ZIP holds exactly the program, its
# texts and the named player (never the test stand-in) with the player's
# licences and source statement, in one folder; the installer runs without
# elevation and carries the product's version.
# Usage: check_contents.sh PACKAGE_DIR NAME VERSION LUMIVO_EXE [PLAYER_EXE [NOTICES_DIR]]
set -uo pipefail

dir="$1" name="$2" version="$3" lumivo="$4" player="${5:-}" notices="${6:-}"
zip="$dir/$name.zip" setup="$dir/$name-setup.exe"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=("$name/LICENSE.txt" "$name/README.txt" "$name/lumivo.exe")
[[ -n "$player" ]] && expected+=("$name/mplayer.exe")
if [[ -n "$player" && -n "$notices" ]]; then
  expected+=("$name/MPLAYER-SOURCES.txt")
  for f in "$notices"/licences/*; do expected+=("$name/licences/$(basename "$f")"); done
fi
mapfile -t listed < <(unzip -Z1 "$zip" | grep -v '/$' | sort)
mapfile -t expected < <(printf '%s\n' "${expected[@]}" | sort)
echo "ZIP holds: ${listed[*]}"
[[ "${listed[*]}" == "${expected[*]}" ]] || fail "ZIP should hold exactly: ${expected[*]}"

cmp -s <(unzip -p "$zip" "$name/lumivo.exe") "$lumivo" || fail "the ZIP's lumivo.exe is not the one built"
# Read whole first: grep -q ending a pipe early would fail it under pipefail.
readme=$(unzip -p "$zip" "$name/README.txt")
if [[ -n "$player" ]]; then
  cmp -s <(unzip -p "$zip" "$name/mplayer.exe") "$player" || fail "the ZIP's mplayer.exe is not $player"
  grep -q "mplayer.exe, MPlayer's player program, lies beside" <<<"$readme" ||
    fail "README.txt does not say the player is inside"
  if [[ -n "$notices" ]]; then
    cmp -s <(unzip -p "$zip" "$name/MPLAYER-SOURCES.txt") "$notices/SOURCES.txt" ||
      fail "the ZIP's MPLAYER-SOURCES.txt is not the player's statement of its sources"
    for f in "$notices"/licences/*; do
      cmp -s <(unzip -p "$zip" "$name/licences/$(basename "$f")") "$f" || fail "licences/$(basename "$f") differs"
    done
    grep -q "GNU General Public License" <<<"$readme" || fail "README.txt does not name the player's licences"
  fi
else
  grep -q "This package holds no player program" <<<"$readme" ||
    fail "README.txt does not say the player is missing"
fi
grep -q "^Lumivo $version" <<<"$readme" || fail "README.txt does not name version $version"

# The manifest NSIS writes: asInvoker never triggers a UAC prompt.
level=$(grep -aoE 'requestedExecutionLevel level="[A-Za-z]+"' "$setup" | head -n 1)
echo "installer: $level"
[[ "$level" == 'requestedExecutionLevel level="asInvoker"' ]] || fail "the installer asks for elevation ($level)"
# Version resource strings are UTF-16.
wide=$(strings -el "$setup")
grep -qx "Lumivo $version setup" <<<"$wide" ||
  fail "the installer's version resource lacks \"Lumivo $version setup\""

((failures == 0)) || exit 1
echo "PASS: package contents"
