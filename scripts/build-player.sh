#!/usr/bin/env bash
# Builds the mplayer.exe that Lumivo ships: MPlayer with a minimal static
# FFmpeg and zlib, cross-built with MinGW-w64 from Debian's source packages.
#
# Usage: scripts/build-player.sh [--arch x86_64|i686] [--print-dir] [--offline]
#   --arch       target (default x86_64)
#   --print-dir  print only the folder of the finished player on stdout
#   --offline    do not ask the package archive; use the newest cached build
#
# The result lands outside the build tree, in
#   ${LUMIVO_PLAYER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivo/player}/<arch>/<key>/
# (mplayer.exe, licences/, SOURCES.txt), with <arch>/current pointing at the
# newest. <key> covers the source versions and this script's recipe, so a
# second run with the same sources takes seconds.
#
# Sources come from the machine's own Debian archive, reached through a
# private APT configuration (the machine's apt sources stay untouched):
# FFmpeg 5.1 and zlib from bookworm, MPlayer's upstream tarball from trixie.
# apt-helper checks every download against the SHA-256 of the signed index.
set -euo pipefail

arch=x86_64
print_dir=0
offline=0
while (($#)); do
  case "$1" in
    --arch) arch="${2:-}"; shift 2 ;;
    --arch=*) arch="${1#--arch=}"; shift ;;
    --print-dir) print_dir=1; shift ;;
    --offline) offline=1; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) echo "build-player: unknown option '$1'" >&2; exit 2 ;;
  esac
done
case "$arch" in
  x86_64) ffarch=x86_64 ;;
  i686) ffarch=x86 ;;
  *) echo "build-player: --arch must be x86_64 or i686, not '$arch'" >&2; exit 2 ;;
esac
host="$arch-w64-mingw32"

script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
cache_root="${LUMIVO_PLAYER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivo/player}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Messages go to stderr, so that --print-dir leaves stdout to the answer.
say() { echo "build-player: $*" >&2; }
die() { echo "build-player: error: $*" >&2; exit 1; }

stage_name=""
stage_start=0
stage() {
  stage_end
  stage_name="$1"
  stage_start=$SECONDS
  say "[$arch] $stage_name ..."
}
stage_end() {
  if [[ -n "$stage_name" ]]; then
    say "[$arch] $stage_name done in $((SECONDS - stage_start)) s"
    stage_name=""
  fi
}

# The finished player for this arch and key, if it is whole.
entry_ok() { [[ -f "$1/mplayer.exe" && -f "$1/SOURCES.txt" && -d "$1/licences" ]]; }

finish() {
  stage_end
  ln -sfn "$(basename "$1")" "$cache_root/$arch/current"
  say "[$arch] player: $1/mplayer.exe"
  if ((print_dir)); then echo "$1"; fi
  exit 0
}

mkdir -p "$cache_root/$arch"

if ((offline)); then
  current="$cache_root/$arch/current"
  entry_ok "$current" || die "--offline, and no cached $arch player in $cache_root/$arch"
  finish "$(cd "$current" && pwd -P)"
fi

need=()
for tool in "$host-gcc-posix" "$host-g++-posix" "$host-windres" nasm pkg-config make xz bzip2 \
            /usr/lib/apt/apt-helper apt-get sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || need+=("$tool")
done
((${#need[@]} == 0)) || die "missing tools: ${need[*]} (scripts/setup.sh installs them)"
[[ -f /usr/share/keyrings/debian-archive-keyring.gpg ]] ||
  die "missing /usr/share/keyrings/debian-archive-keyring.gpg (package debian-archive-keyring)"

# ---- the package archive, from the machine's own apt configuration --------
archive_uri() {
  local uri=""
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # The first deb822 stanza that serves Debian's main archive (not security).
    uri=$(awk '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = $i
          if ($i ~ /^URIs:/) uris = $i
          if ($i ~ /^Suites:/) suites = $i
        }
        if (types ~ /deb/ && suites !~ /-security/ && uris != "") {
          sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit
        }
      }' "$f")
    [[ -n "$uri" ]] && break
  done
  if [[ -z "$uri" && -f /etc/apt/sources.list ]]; then
    uri=$(awk '$1 == "deb" && $0 !~ /-security/ {
             for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; exit }
           }' /etc/apt/sources.list)
  fi
  echo "${uri%/}"
}

stage "index"
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts.d"
uri="$(archive_uri)"
[[ -n "$uri" ]] || die "no Debian archive address in /etc/apt/sources.list(.d); cannot fetch sources"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] $uri bookworm main
deb-src [signed-by=$keyring] $uri trixie main
EOF
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/parts.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
if ! apt-get -q update >"$apt_dir/update.log" 2>&1 || grep -q '^[WE]:' "$apt_dir/update.log"; then
  current="$cache_root/$arch/current"
  if entry_ok "$current"; then
    say "[$arch] the archive's source index could not be read (see $apt_dir/update.log); using the cached player"
    finish "$(cd "$current" && pwd -P)"
  fi
  cat "$apt_dir/update.log" >&2
  die "cannot read the source index of the Debian archive at $uri (bookworm and trixie deb-src)"
fi

# uri_of <package/release> <file pattern>: "<url> <name> <SHA256:hash>" of one source file.
uri_of() {
  local out line
  out=$(apt-get source --print-uris "$1" 2>/dev/null) ||
    die "source package $1 is not in the archive's index"
  line=$(grep -E "^'[^']+' $2 [0-9]+ SHA256:" <<<"$out" | head -n 1)
  [[ -n "$line" ]] || die "source package $1 lists no file like $2"
  awk '{ gsub(/\047/, "", $1); print $1, $2, $4 }' <<<"$line"
}
version_of() {
  apt-get source --print-uris "$1" 2>/dev/null | sed -nE "s/^Selected version '([^']+)'.*/\1/p" | head -n 1
}

read -r ffmpeg_url ffmpeg_file ffmpeg_sha < <(uri_of ffmpeg/bookworm 'ffmpeg_5\.1\.[0-9.]+\.orig\.tar\.xz')
read -r zlib_url zlib_file zlib_sha < <(uri_of zlib/bookworm 'zlib_[0-9.]+(\.dfsg)?\.orig\.tar\.(gz|bz2|xz)')
read -r mplayer_url mplayer_file mplayer_sha < <(uri_of mplayer/trixie 'mplayer_[^ ]+\.orig\.tar\.(gz|bz2|xz)')
ffmpeg_version=$(version_of ffmpeg/bookworm)
zlib_version=$(version_of zlib/bookworm)
mplayer_version=$(version_of mplayer/trixie)

# The key: what is built (sources) and how (this script, the compiler).
compiler=$("$host-gcc-posix" --version | head -n 1)
key=$({
  echo "$arch $ffmpeg_file $ffmpeg_sha $zlib_file $zlib_sha $mplayer_file $mplayer_sha"
  echo "$compiler"
  # The recipe's text alone: a clone elsewhere has the same key.
  sha256sum <"$script"
} | sha256sum | cut -c1-16)
out="$cache_root/$arch/$key"
if entry_ok "$out"; then
  say "[$arch] cached: sources and recipe unchanged"
  finish "$out"
fi

stage "sources"
src_dir="$cache_root/sources"
mkdir -p "$src_dir"
fetch() {
  local url="$1" file="$2" sha="$3"
  if [[ -f "$src_dir/$file" ]] && echo "${sha#SHA256:}  $src_dir/$file" | sha256sum -c --quiet - 2>/dev/null; then
    return 0
  fi
  rm -f "$src_dir/$file"
  say "[$arch] downloading $file"
  /usr/lib/apt/apt-helper download-file "$url" "$src_dir/$file" "$sha" >&2 ||
    die "could not download $file from the archive (or its SHA-256 did not match the index)"
}
fetch "$ffmpeg_url" "$ffmpeg_file" "$ffmpeg_sha"
fetch "$zlib_url" "$zlib_file" "$zlib_sha"
fetch "$mplayer_url" "$mplayer_file" "$mplayer_sha"

work="$cache_root/work-$arch-$key"
rm -rf "$work"
mkdir -p "$work/src" "$work/deps" "$work/tmp"
# configure and gcc write their temporary files here, not into a shared /tmp.
export TMPDIR="$work/tmp"
log="$work/build.log"
: >"$log"
run() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "$stage_name failed: $* (whole log: $log)"
  fi
}
unpack() {  # unpack <tarball> <dest>: the tarball's one top folder becomes <dest>
  mkdir -p "$2"
  # Whole: MPlayer's sources include headers of its own GUI front-end even
  # when it is configured out, as it is here.
  tar -xf "$src_dir/$1" -C "$2" --strip-components=1
}

cc="$host-gcc-posix"
cross=(CC="$cc" AR="$host-ar" RANLIB="$host-ranlib")

stage "zlib $zlib_version"
unpack "$zlib_file" "$work/src/zlib"
(
  cd "$work/src/zlib"
  run env "${cross[@]}" CHOST="$host" CFLAGS="-O2" ./configure --static --prefix="$work/deps"
  run make -j"$jobs" libz.a
  run make install
)

stage "FFmpeg $ffmpeg_version"
unpack "$ffmpeg_file" "$work/src/ffmpeg"
(
  cd "$work/src/ffmpeg"
  run ./configure --prefix="$work/deps" \
    --enable-cross-compile --target-os=mingw32 --arch="$ffarch" --cross-prefix="$host-" --cc="$cc" \
    --enable-static --disable-shared --enable-gpl \
    --disable-programs --disable-doc --disable-debug --disable-autodetect --disable-network \
    --disable-avdevice --disable-avfilter --enable-w32threads --enable-zlib \
    --extra-cflags="-I$work/deps/include" --extra-ldflags="-L$work/deps/lib" \
    --disable-everything --enable-protocol=file \
    --enable-demuxer=flv,live_flv,mov,mp3,aac,h264,h263,wav \
    --enable-decoder=flv,h263,h263i,h263p,vp6,vp6a,vp6f,h264,aac,aac_latm,mp3,mp3float,nellymoser,adpcm_swf,'pcm_*' \
    --enable-parser=h264,h263,aac,aac_latm,mpegaudio,vp3 \
    --enable-bsf=h264_mp4toannexb,aac_adtstoasc,extract_extradata \
    --enable-encoder=png \
    --enable-swscale --enable-swresample --enable-postproc
  run make -j"$jobs"
  run make install
)

stage "MPlayer $mplayer_version"
unpack "$mplayer_file" "$work/src/mplayer"
upstream="${mplayer_version#*:}"
upstream="${upstream%-*}"
(
  cd "$work/src/mplayer"
  # Without it the program calls itself "MPlayer UNKNOWN-...".
  echo "$upstream" >VERSION
  # svn38674 names a field that FFmpeg 5.1 still calls frame_number.
  sed -i 's/\bframe_num\b/frame_number/g' libmpcodecs/vd_ffmpeg.c
  # "--target=$host" is mis-read as the OS "w64", which drops every Windows
  # output; "<arch>-mingw32" with the tools named one by one is read right.
  run env PKG_CONFIG_LIBDIR="$work/deps/lib/pkgconfig" ./configure \
    --target="$arch-mingw32" --cc="$cc" --host-cc=gcc \
    --ar="$host-ar" --ranlib="$host-ranlib" --nm="$host-nm" --windres="$host-windres" --yasm=nasm \
    --extra-cflags="-I$work/deps/include" --extra-ldflags="-L$work/deps/lib -static" \
    --enable-static --disable-ffmpeg_a \
    --enable-runtime-cpudetection \
    --disable-gui --disable-mencoder --disable-win32dll --disable-qtx --disable-real --disable-xanim \
    --disable-iconv --disable-freetype --disable-fontconfig --disable-ass --disable-tv \
    --disable-dvdread --disable-dvdnav --disable-bluray --disable-vcd --disable-gl \
    --enable-directx --enable-direct3d
  grep -q '^Detected operating system: MINGW32' "$log" ||
    die "MPlayer's configure did not take the target for Windows (see $log)"
  for vo in DIRECTX DIRECT3D; do
    grep -q "^#define CONFIG_$vo 1" config.h ||
      die "MPlayer's configure left out the video output $vo (see $work/src/mplayer/config.log)"
  done
  # The host tool codec-cfg reads FFmpeg's headers too.
  sed -i "s|^HOSTCFLAGS *=.*|& -I$work/deps/include|" config.mak
  run make -j"$jobs" mplayer.exe
  run "$host-strip" mplayer.exe
)

stage "install"
staging="$out.partial"
rm -rf "$staging"
mkdir -p "$staging/licences"
cp "$work/src/mplayer/mplayer.exe" "$staging/"
cp "$work/src/mplayer/LICENSE" "$staging/licences/MPlayer-LICENSE.txt"
cp "$work/src/mplayer/Copyright" "$staging/licences/MPlayer-Copyright.txt"
cp "$work/src/ffmpeg/COPYING.GPLv2" "$staging/licences/FFmpeg-COPYING.GPLv2.txt"
cp "$work/src/ffmpeg/LICENSE.md" "$staging/licences/FFmpeg-LICENSE.md.txt"
if [[ -f "$work/src/zlib/LICENSE" ]]; then
  cp "$work/src/zlib/LICENSE" "$staging/licences/zlib-LICENSE.txt"
else
  # Older zlib keeps its licence at the head of README.
  sed -n '/^Copyright notice:/,$p' "$work/src/zlib/README" >"$staging/licences/zlib-LICENSE.txt"
fi
cat >"$staging/SOURCES.txt" <<EOF
mplayer.exe: where it comes from

This mplayer.exe is MPlayer, built for Windows ($arch) with MinGW-w64 from
these source packages of Debian's package archive, unchanged but for the two
build fixes named below:

  mplayer $mplayer_version (Debian trixie), upstream tarball $mplayer_file
      SHA-256 ${mplayer_sha#SHA256:}
  ffmpeg $ffmpeg_version (Debian bookworm), upstream tarball $ffmpeg_file
      SHA-256 ${ffmpeg_sha#SHA256:}
  zlib $zlib_version (Debian bookworm), upstream tarball $zlib_file
      SHA-256 ${zlib_sha#SHA256:}

Build fixes: MPlayer's VERSION file is written ("$upstream"), and in
libmpcodecs/vd_ffmpeg.c the field frame_num is named frame_number, as
FFmpeg 5.1 calls it. FFmpeg is configured for Flash video only (FLV and MP4
demuxers; H.263, VP6, H.264, AAC, MP3 and PCM decoders; the PNG encoder for
screenshots); MPlayer without GUI and encoder, with its DirectX, Direct3D
and null video outputs. Compiler: $compiler.

MPlayer and FFmpeg (as configured here) are licensed under the GNU General
Public License, version 2 or later; zlib under the zlib licence. The texts
are in the licences folder. Source offer: the exact sources are the Debian
source packages above, which Debian keeps available; on request we provide
copies of them, and of the build script, for at least three years from the
release of this package, at no more than the cost of carrying them out.
EOF
mv "$staging" "$out"
rm -rf "$work"
finish "$out"
