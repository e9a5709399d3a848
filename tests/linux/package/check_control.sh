#!/usr/bin/env bash
# What apt reads before installing: the package's name, version and this
# machine's architecture, the video section, a maintainer, a description,
# and dependencies that bring the player Lumivo starts and the GTK it links.
# Usage: check_control.sh DEB VERSION
set -uo pipefail

deb="$1" version="$2"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

control=$(dpkg-deb --field "$deb") || { echo "FAIL: $deb has no readable control file" >&2; exit 1; }
echo "$control"
field() { dpkg-deb --field "$deb" "$1"; }

[[ "$(field Package)" == lumivo ]] || fail "Package is '$(field Package)', not lumivo"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
arch=$(dpkg --print-architecture)
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture is '$(field Architecture)', not $arch"
[[ "$(field Section)" == video ]] || fail "Section is '$(field Section)', not video"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
# A synopsis line and at least one line of explanation under it.
description=$(field Description)
(($(wc -l <<<"$description") >= 2)) || fail "Description has no long description"

# Names only: versions and alternatives aside, each once.
mapfile -t depends < <(field Depends | tr ',' '\n' | sed -E 's/\|.*//; s/\(.*\)//; s/[[:space:]]//g' | sed '/^$/d')
echo "depends on: ${depends[*]}"
# Debian since 13 calls GTK's library package libgtk-3-0t64.
for needed in mplayer 'libgtk-3-0(t64)?'; do
  printf '%s\n' "${depends[@]}" | grep -qxE "$needed" || fail "Depends lacks $needed"
done
repeated=$(printf '%s\n' "${depends[@]}" | sort | uniq -d)
[[ -z "$repeated" ]] || fail "Depends names more than once: $repeated"

((failures == 0)) && echo "PASS: control fields of $deb"
((failures == 0))
