#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 10] [build dir, default /tmp/lumivo-fuzz]
set -euo pipefail

seconds="${1:-10}"
build="${2:-/tmp/lumivo-fuzz}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Another CMake project that adds the rules and the fuzz folder may stand in.
cmake_source="${LUMIVO_CMAKE_SOURCE:-$source_dir}"
fuzzers=(probe_number_fuzzer line_rules_fuzzer probe_output_fuzzer shell_input_fuzzer player_answers_fuzzer history_fuzzer)

CC=clang CXX=clang++ cmake -S "$cmake_source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVO_NATIVE_PROGRAM=OFF >/dev/null
cmake --build "$build" --target "${fuzzers[@]}" -j "$(nproc)"

status=0
for fuzzer in "${fuzzers[@]}"; do
  # Grow a working corpus in the build dir; the checked-in seeds stay as they are.
  corpus="$build/fuzz-corpus/$fuzzer"
  mkdir -p "$corpus"
  cp -n "$source_dir/tests/fuzz/corpus/$fuzzer/"* "$corpus/" 2>/dev/null || true
  binary="$(find "$build" -type f -name "$fuzzer" -perm -u+x | head -n 1)"
  echo "== $fuzzer: ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/$fuzzer-" "$corpus" 2>"$build/$fuzzer.log"; then
    echo "!! $fuzzer failed; see $build/$fuzzer.log and $build/$fuzzer-*" >&2
    tail -n 30 "$build/$fuzzer.log" >&2
    status=1
    continue
  fi
  grep -E 'stat::number_of_executed_units|stat::new_units_added' "$build/$fuzzer.log" || true
done
exit "$status"
