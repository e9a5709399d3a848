#!/usr/bin/env bash
# Builds the benchmarks (Release, Windows x64) and the 32-bit lumivo.exe, and
# runs the benchmarks under Wine in Xvfb (or, with --linux, the native
# program's benchmarks in Xvfb); prints a Markdown table, each
# figure against its floor measured in the same run and the bound it is held
# to. Exits non-zero when a figure failed or missed its bound. Run by hand,
# not by the test command.
# Usage: bash scripts/bench.sh [build dir, default build/bench] [--linux] [--only <group,...>]
#   The 32-bit build goes to "<build dir>-win32". With the real player built
#   (scripts/build-player.sh), its figure is measured too. --only measures
#   some groups alone (process, open, cpu, key, drain, real, hear, history).
#   --linux measures the native program instead (GTK 3, the system's mplayer)
#   in Xvfb, built into "<build dir>-linux"; its groups are process, real,
#   hear and history.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux=0
rest=()
for arg in "$@"; do
  if [[ "$arg" == --linux ]]; then linux=1; else rest+=("$arg"); fi
done
set -- "${rest[@]}"
build="$root/build/bench"
if [[ $# -gt 0 && "$1" != --* ]]; then
  build="$1"
  shift
fi

if ((linux)); then
  native="${build%/}-linux"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DLUMIVO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$native" --parallel 2 --target lumivo >/dev/null
  # The benchmarks are a project of their own (bench/linux/CMakeLists.txt).
  cmake -S "$root/bench/linux" -B "$native/linux-bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$native/linux-bench" --parallel 2 >/dev/null
  # mplayer takes a display numbered 10 or more for a remote one: start low.
  exec xvfb-run -a -n 1 -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$native/linux-bench/lumivo_linux_bench" "$native/src/app/lumivo" "$root/tests/fixtures/media" "$@"
fi

build32="${build%/}-win32"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DLUMIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target lumivo standin_player bare_window bare_controls bare_host lumivo_bench >/dev/null
cmake -S "$root" -B "$build32" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" -DLUMIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build32" --parallel 2 --target lumivo >/dev/null

source "$root/scripts/wine-env.sh"
lumivo_wine_prefix "$build"
lumivo32="$(cd "$build32/bin" && pwd)/lumivo.exe"
lumivo_wine_run wine "$build/bin/lumivo_bench.exe" --win32 "Z:${lumivo32//\//\\}" "$@"
