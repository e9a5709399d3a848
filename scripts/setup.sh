#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need.
# Idempotent: returns at once when everything is present.
# Usage: scripts/setup.sh [--media]   (--media adds ffmpeg, needed only to
# remake the committed media fixtures)
set -euo pipefail

packages=(
  cmake make g++
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  googletest
  wine wine64 fonts-wine
  xvfb xauth x11-utils xdotool imagemagick
  python3 nsis zip
  clang libclang-rt-14-dev
  # building the real player from Debian's sources (scripts/build-player.sh)
  nasm pkg-config xz-utils bzip2 debian-archive-keyring
  # the native program, its player, and its desktop files and package
  libgtk-3-dev mplayer desktop-file-utils appstream lintian dpkg-dev shared-mime-info
  # a window manager for the full-screen test
  openbox
  # a session bus, as a desktop has, for the open dialog's settings (dconf)
  dbus-daemon dconf-gsettings-backend
)

for arg in "$@"; do
  case "$arg" in
    --media) packages+=(ffmpeg) ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    *) echo "setup.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

# One dpkg-query for all: names it does not know go to stderr, not stdout.
declare -A installed=()
while read -r name state; do
  [[ "$state" == "install ok installed" ]] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: not root and no sudo; install these first: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
