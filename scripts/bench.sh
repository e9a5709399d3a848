#!/usr/bin/env bash
# Builds the benchmarks (Release, Windows x64) and runs them under Wine in
# Xvfb; prints a Markdown table, each figure against its floor measured in
# the same run. Run by hand, not by the test command.
# Usage: bash scripts/bench.sh [build dir, default build/bench]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DLUMIVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target lumivo standin_player bare_window lumivo_bench >/dev/null

source "$root/scripts/wine-env.sh"
lumivo_wine_prefix "$build"
lumivo_wine_run wine "$build/bin/lumivo_bench.exe"
