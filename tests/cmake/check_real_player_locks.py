#!/usr/bin/env python3
"""Checks that no two real players can run at once in a build's tests.

Usage: check_real_player_locks.py BUILD_DIR [CTEST]
       (CTEST: the ctest to list with, default "ctest"; for a Windows build
       run it under Wine, as listing runs the test programs)

Lists every test with `ctest --show-only=json-v1` and fails, naming them, on
- a test whose command drives a real player (a program or script named in
  DRIVERS below) without the label realplayer, which `ctest -L realplayer`
  would then leave out;
- a test labelled realplayer with neither the resource lock realplayer nor
  RUN_SERIAL, which ctest -j could then run beside another;
- no test labelled realplayer at all.
Prints the real-player tests it found, one line per program or script.
"""

import json
import os
import subprocess
import sys
from collections import Counter

# What drives a real player when a test's command names it: the Windows
# test programs that run the shipped mplayer.exe, the installed Lumivo's
# check, and the native programs and scripts that run Debian's mplayer.
DRIVERS = (
    'realplayer_tests', 'realplayer_strip_tests', 'realplayer_smoke_tests', 'shell_realplayer_tests',
    'installed_open', 'open_with.sh',
    'linux_app_tests', 'linux_window_manager_tests', 'lumivo_player_posix_tests',
    'with_window_manager.sh', 'killed_lumivo.sh', 'plays_clip.sh', 'open_extracted.sh',
)


def prop(test, name, default=None):
    for p in test.get('properties', []):
        if p['name'] == name:
            return p['value']
    return default


def driver_of(test):
    for word in test.get('command', []):
        base = os.path.basename(word.replace('\\', '/'))
        stem = base[:-4] if base.endswith('.exe') else base
        if stem in DRIVERS:
            return stem
    return None


def problems(tests, shipped_player=True):
    found, wrong = Counter(), []
    for test in tests:
        labels = prop(test, 'LABELS', [])
        locks = prop(test, 'RESOURCE_LOCK', [])
        driver = driver_of(test)
        # open_with.sh opens with the stand-in when the build ships no player.
        if driver == 'open_with.sh' and not shipped_player:
            driver = None
        if driver and 'realplayer' not in labels:
            wrong.append(f'{test["name"]}: runs {driver}, but has no label realplayer')
        if 'realplayer' in labels:
            found[driver or test['name']] += 1
            if 'realplayer' not in locks and not prop(test, 'RUN_SERIAL', False):
                wrong.append(f'{test["name"]}: labelled realplayer, but neither locks realplayer nor runs alone')
    if not found:
        wrong.append('no test is labelled realplayer')
    return found, wrong


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    ctest = sys.argv[2] if len(sys.argv) == 3 else 'ctest'
    listing = subprocess.run([ctest, '--test-dir', sys.argv[1], '--show-only=json-v1'], capture_output=True,
                             text=True)
    if listing.returncode != 0:
        sys.stderr.write(listing.stderr)
        print(f'check_real_player_locks: ctest could not list the tests of {sys.argv[1]}', file=sys.stderr)
        return 1
    tests = json.loads(listing.stdout).get('tests', [])
    shipped = not any(t['name'] == 'realplayer.missing' for t in tests)
    found, wrong = problems(tests, shipped)
    for what, count in sorted(found.items()):
        print(f'realplayer: {count:4d}  {what}')
    for line in wrong:
        print(f'FAIL: {line}')
    print(f'{sum(found.values())} real-player tests in {len(tests)}, {len(wrong)} problems')
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
