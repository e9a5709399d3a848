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
  # the Linux benchmarks press a key through the X server's test extension
  libxtst-dev
  # a window manager for the full-screen test
  openbox
  # a session bus, as a desktop has, for the open dialog's settings (dconf)
  dbus-daemon dconf-gsettings-backend
  # the accessibility bus and its Python client, for the screen-reader tests
  at-spi2-core python3-gi gir1.2-atspi-2.0
)

# runs_32bit: whether this kernel runs 32-bit x86 programs at all (some
# containers' kernels do not), tried with a tiny static one that exits 0.
runs_32bit() {
  local probe rc
  probe=$(mktemp) || return 1
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'\
'\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00'\
'\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'\
'\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null
  rc=$?
  rm -f "$probe"
  return "$rc"
}

# 32-bit Wine, for the 32-bit build's real-player smoke test. Only where the
# kernel runs 32-bit programs: elsewhere wine32 would take over the wine
# command and every Wine program would fail to start (Exec format error).
if [[ "$(dpkg --print-architecture)" == amd64 ]] && runs_32bit; then
  packages+=(wine32:i386)
fi

for arg in "$@"; do
  case "$arg" in
    --media) packages+=(ffmpeg) ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    *) echo "setup.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

# One dpkg-query for all: names it does not know go to stderr, not stdout.
# A name with an architecture (wine32:i386) is known by both.
declare -A installed=()
while read -r name arch state; do
  [[ "$state" == "install ok installed" ]] && installed[$name]=1 && installed[$name:$arch]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
foreign=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] && continue
  missing+=("$p")
  if [[ "$p" == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${p##*:}" &&
      [[ "$(dpkg --print-architecture)" != "${p##*:}" ]]; then
    foreign+=("${p##*:}")
  fi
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
# One apt at a time on this machine, whoever runs it.
lock=(flock /tmp/apt.lock)
for arch in $(printf '%s\n' "${foreign[@]}" | sort -u); do
  echo "setup: adding the architecture $arch"
  "${as_root[@]}" "${lock[@]}" dpkg --add-architecture "$arch"
done
"${as_root[@]}" "${lock[@]}" apt-get update -q
"${as_root[@]}" "${lock[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
