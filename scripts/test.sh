#!/usr/bin/env bash
# Builds everything and runs every test: the real player (scripts/build-player.sh,
# cached), the native rules tests, the Linux program's tests and package, a short
# fuzzing run, the Windows build with its tests under Wine inside Xvfb (the
# package tests among them build the ZIP and the installer, then install and
# uninstall it), and the 32-bit build with its packages and one real-player
# smoke test under 32-bit Wine. Every benchmark program, Windows and Linux, is
# built (not run: scripts/bench.sh does that), and every test that drives a
# real player is checked to be labelled and locked so no two run at once
# (tests/cmake/check_real_player_locks.py). Ends with
# "N passed, M failed, K skipped"; exits non-zero on any failure. A skipped
# test is never counted passed, and does not fail the run by itself.
# Usage: scripts/test.sh [--load]
#   --load  keeps every core busy with a spinning process for the whole run,
#           as on a machine busy with other work
set -uo pipefail

if [[ "${1:-}" == "--load" ]]; then
  # Each spins until this script has gone, however it ends; the trap ends
  # them at once on a normal exit.
  busy=()
  for _ in $(seq "$(nproc)"); do
    (while kill -0 $$ 2>/dev/null; do :; done) &
    busy+=($!)
  done
  trap 'kill "${busy[@]}" 2>/dev/null' EXIT
  echo "test.sh: under load, ${#busy[@]} busy processes (${busy[*]})"
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
export CMAKE_BUILD_PARALLEL_LEVEL=2
logs="$root/build/test-logs"
mkdir -p "$logs"

passed=0   # tests ctest counted as passed
failed=0   # failed tests plus failed steps that are not tests
skipped=0  # tests ctest counted as skipped
summary=()

# step NAME CMD...: runs a step, records its result and time.
step() {
  local name="$1"; shift
  local start=$SECONDS rc
  echo
  echo "==== $name"
  "$@"
  rc=$?
  local took=$((SECONDS - start))
  if ((rc == 0)); then
    summary+=("ok      ${took}s  $name")
  else
    summary+=("FAILED  ${took}s  $name (exit $rc)")
    failed=$((failed + 1))
  fi
  return "$rc"
}

# skip NAME REASON [counts]: a step that could not run; it counts as a
# failure only when no failed step before it already explains it.
skip() {
  summary+=("skipped      $1 ($2)")
  [[ "${3:-}" == counts ]] && failed=$((failed + 1))
  return 0
}

# ctest_counts LOG: "TOTAL FAILED SKIPPED" from a ctest log; fails when the
# log has no ctest summary. ctest's "tests passed" counts a skipped test as
# not failed, so the skips come from its list of tests that did not run
# (disabled ones are in that list too, but not in the total).
ctest_counts() {
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  [[ -n "$line" ]] || return 1
  local bad total skips
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  skips=$(awk '/^[0-9]+% tests passed, / { n = 0 }
               /^The following tests did not run:/ { listing = 1; next }
               listing && !/^[[:space:]]/ { listing = 0 }
               listing && / \(Skipped\)[[:space:]]*$/ { n++ }
               END { print n + 0 }' "$1")
  echo "$total $bad $skips"
}

# run_ctest NAME CMD...: runs a ctest command and adds its counts. A failed
# test is counted once, as a test, not again as a failed step.
run_ctest() {
  local name="$1"; shift
  local log="$logs/$name.log" start=$SECONDS rc
  echo
  echo "==== $name"
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  local took=$((SECONDS - start))
  local counts total bad skips
  if counts=$(ctest_counts "$log"); then
    read -r total bad skips <<<"$counts"
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
    if ((rc == 0)); then
      summary+=("ok      ${took}s  $name: $((total - bad - skips)) of $total passed, $skips skipped")
      return 0
    fi
    summary+=("FAILED  ${took}s  $name: $bad of $total failed, $skips skipped")
    ((bad > 0)) || failed=$((failed + 1))
    return 1
  fi
  # No summary line: ctest found nothing to run or did not get that far.
  summary+=("FAILED  ${took}s  $name: ctest gave no result (exit $rc)")
  failed=$((failed + 1))
  return 1
}

step setup bash scripts/setup.sh

# The real mplayer.exe: built once from Debian's sources (about 10 minutes),
# then taken from its cache in seconds. The Windows builds ship it and its
# tests drive it.
step player-x86_64 bash scripts/build-player.sh --arch x86_64
step player-i686 bash scripts/build-player.sh --arch i686

# Native: the portable rules with GoogleTest, the tools' own checks, and the
# Linux program (GTK 3) with Debian's mplayer on a real X server (Xvfb,
# without a window manager), its desktop files and its .deb. mplayer takes a
# display numbered 10 or more for a remote one, so the numbers start low.
if step native-configure env CC=gcc CXX=g++ cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release; then
  if step native-build cmake --build build/native; then
    step native-realplayer-locks python3 tests/cmake/check_real_player_locks.py build/native
    run_ctest native-tests xvfb-run -a -n 1 -s "-screen 0 1280x1024x24 -nolisten tcp" \
      ctest --test-dir build/native -j2 --output-on-failure --timeout 300
  else
    skip native-tests "build failed"
  fi
else
  skip native-tests "configure failed"
fi

# The Linux benchmarks, a project of their own (bench/linux): built, not run.
step native-bench-build bash -c 'cmake -S bench/linux -B build/native/linux-bench -DCMAKE_BUILD_TYPE=Release &&
  cmake --build build/native/linux-bench'

# Fuzzing: a few seconds per target is enough to catch a regression.
if [[ -f scripts/fuzz.sh ]]; then
  step fuzz bash scripts/fuzz.sh 5 build/fuzz
fi

# Windows x64: the product and the Wine suites, in one Xvfb and wineserver.
if step win64-configure cmake -S . -B build/win64 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake; then
  # The benchmarks stay out of "all": built here so a change that breaks one fails.
  step win64-bench-build cmake --build build/win64 --target lumivo_bench bare_window bare_controls bare_host
  if step win64-build cmake --build build/win64; then
    if [[ ! -f scripts/wine-env.sh ]]; then
      skip win64-tests "scripts/wine-env.sh is missing" counts
    elif ! source scripts/wine-env.sh; then
      skip win64-tests "scripts/wine-env.sh failed" counts
    elif step wine-prefix lumivo_wine_prefix build/win64; then
      # Listing runs each test program under Wine once; the run reuses it.
      step win64-realplayer-locks lumivo_wine_run python3 tests/cmake/check_real_player_locks.py build/win64
      run_ctest win64-tests lumivo_wine_run \
        ctest --test-dir build/win64 -j2 --output-on-failure --timeout 300
    else
      skip win64-tests "no Wine prefix"
    fi
  else
    skip win64-tests "build failed"
  fi
else
  skip win64-tests "configure failed"
fi

# Windows x86: the product compiles for 32-bit and packages, and plays with
# the 32-bit player under 32-bit Wine: of its tests only the smoke test is
# built (open, play, P, P, Stop), run in a 32-bit prefix of its own where
# this machine has 32-bit Wine. Its installer is made, not run.
if step win32-configure cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DLUMIVO_BUILD_TESTS=ON -DLUMIVO_WINE_SMOKE_ONLY=ON; then
  if step win32-build cmake --build build/win32; then
    step win32-package cmake --build build/win32 --target package
    if [[ ! -x /usr/lib/wine/wine ]]; then
      # scripts/setup.sh installs wine32 only where the kernel runs 32-bit programs.
      skip win32-smoke "no 32-bit Wine: this machine runs no 32-bit programs (see scripts/setup.sh)"
    elif ! source scripts/wine-env.sh; then
      skip win32-smoke "scripts/wine-env.sh failed" counts
    elif step wine32-prefix env WINEARCH=win32 bash -c 'source scripts/wine-env.sh && lumivo_wine_prefix build/win32'
    then
      lumivo_wine_prefix build/win32
      # Without the i686 player, realplayer.missing fails in its place.
      run_ctest win32-smoke lumivo_wine_run ctest --test-dir build/win32 \
        -R '^(RealPlayerSmokeTest\.|realplayer\.missing$)' --output-on-failure --timeout 300
    else
      skip win32-smoke "no 32-bit Wine prefix"
    fi
  else
    skip win32-smoke "build failed"
  fi
else
  skip win32-smoke "configure failed"
fi

echo
echo "==== summary (logs in build/test-logs)"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
((failed == 0))
