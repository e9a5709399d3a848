#!/usr/bin/env bash
# The native program's command line: --help and --version answer on standard
# output without a display, an unknown option is refused with exit code 2,
# and "--" ends the options: a file named "--help" opens and plays.
# Usage: command_line.sh LUMIVO VERSION CLIP   (needs DISPLAY for the last part)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/play_run.sh"
# Its own history: no case resumes where another left a clip.
export XDG_STATE_HOME="$(mktemp -d)"
lumivo=$(readlink -f "$1")
version="$2"
clip=$(readlink -f "$3")
[[ -n "${DISPLAY:-}" ]] || { echo "FAIL: no DISPLAY" >&2; exit 1; }
work=$(mktemp -d)
pid=""
trap '[[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run ARGS...: runs Lumivo with no display at all (a window would fail, or
# hang in a box nobody sees); sets rc, out and err.
run() {
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$lumivo" "$@" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for help in --help -h; do
  run "$help"
  [[ $rc -eq 0 ]] || fail "$help: exit code $rc, not 0 (stderr: $err)"
  [[ "$out" == "Usage: lumivo [OPTION]... [--] [FILE]"* ]] || fail "$help: no usage on standard output: $out"
  for option in --help --version " -- "; do
    [[ "$out" == *"$option"* ]] || fail "$help: the usage leaves out '$option'"
  done
  [[ -z "$err" ]] || fail "$help: wrote to standard error: $err"
done

run --version
[[ $rc -eq 0 ]] || fail "--version: exit code $rc, not 0"
[[ "$out" == "Lumivo $version" ]] || fail "--version said '$out', not 'Lumivo $version'"
[[ -z "$err" ]] || fail "--version: wrote to standard error: $err"

# Options anywhere before "--": the first decides.
run "$clip" --version
[[ $rc -eq 0 && "$out" == "Lumivo $version" ]] || fail "a file then --version: exit $rc, said '$out'"

for bad in --bogus -x --help=all; do
  run "$bad" "$clip"
  [[ $rc -eq 2 ]] || fail "$bad: exit code $rc, not 2"
  [[ -z "$out" ]] || fail "$bad: wrote to standard output: $out"
  [[ "$err" == *"'$bad'"* && "$err" == *"Usage: lumivo"* ]] || fail "$bad: standard error holds no usage naming it: $err"
done

# After "--" a name is a name: with no display this start goes for the
# window (and cannot have one), it answers no option.
run -- --help
[[ $rc -eq 1 && -z "$out" && "$err" == *"cannot open the display"* ]] ||
  fail "-- --help without a display: exit $rc, out '$out', err '$err'"

# With one, the file named "--help" opens and plays. The player is handed
# the file Lumivo opened: its descriptor 3 names the file.
mkdir "$work/media"
cp "$clip" "$work/media/--help"
(cd "$work/media" && exec "$lumivo" -- --help </dev/null) &
pid=$!
player=""
for _ in $(seq 600); do
  player=$(play_run_of "$pid" || true)
  [[ -n "$player" ]] && [[ "$(readlink "/proc/$player/fd/3" 2>/dev/null)" == "$work/media/--help" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  player=""
  sleep 0.1
done
if [[ -z "$player" ]]; then
  fail "lumivo -- --help did not play the file named --help"
else
  win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Lumivo - $work/media/--help\$" | head -n 1)
  [[ -n "$win" ]] || fail "no window captioned with the file named --help"
fi
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Lumivo did not end on SIGTERM"
fi
wait "$pid" 2>/dev/null
pid=""

((failures == 0)) || exit 1
echo "PASS: --help, -h, --version, bad options (exit 2) and -- --help as a file"
