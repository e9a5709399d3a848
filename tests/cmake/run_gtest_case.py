#!/usr/bin/env python3
"""Runs GoogleTest cases and lets them pass only on gtest's own word.

Usage: run_gtest_case.py [--skip-fails] COMMAND...
       (e.g. wine suite.exe --gtest_filter=A.B)

ctest puts it in front of every discovered test case. The run passes only
when the program exits with 0, its report reached its end, every case it
started is reported passed, none failed, and with an exact --gtest_filter
that very case ran. A program that dies or exits early, even with code 0,
fails, and so does one that crashes after its report (under Wine, told by
Wine's own crash line as well as by the exit code). A run that is otherwise
sound but has a case gtest reports skipped is neither: it exits with
SKIP_CODE, which ctest reports as skipped (SKIP_RETURN_CODE, set by
CheckedGTest.cmake). With --skip-fails a skipped case fails the run instead,
for tests that must never skip. The program's output is passed through with
gtest's skip marker "[  SKIPPED ]" written "[  skipped ]": ctest's GoogleTest
module calls a run skipped on that marker even when the run failed, so only
the exit code may say skipped. A program that ends with an error before
printing a line of gtest's is run once more, and said so: Wine now and then
fails to start a program at all, and then no case has run. A listing
(--gtest_list_tests, as test discovery runs it) is run untouched.
"""

import os
import re
import selectors
import subprocess
import sys

RUN = re.compile(r'\[ RUN      \] ([^\s,]+)')
OK = re.compile(r'\[       OK \] ([^\s,]+)')
SKIPPED = re.compile(r'\[  SKIPPED \] ([^\s,]+)')
FAILED = re.compile(r'\[  FAILED  \] ([^\s,]+)')
ENDED = re.compile(r'\[==========\] (\d+) tests? from \d+ test suites? ran\.')
# Wine's own word on a crash: its exit code for a crash while the program
# exits, after the report, is now and then 0.
CRASHED = re.compile(r'^wine: Unhandled ')
COLOUR = re.compile(r'\x1b\[[0-9;]*m')
# gtest's first words: a program that printed none of them never got to run a case.
GTEST_STARTED = re.compile(r'^(Note: Google Test filter|\[==========\])')
# Automake's skip code; ctest is told it means skipped.
SKIP_CODE = 77


def exact_case(args):
    """The one case an exact --gtest_filter names, or None."""
    for arg in args:
        if arg.startswith('--gtest_filter='):
            name = arg[len('--gtest_filter='):]
            return None if any(c in name for c in '*?:-') else name
    return None


def verdict(lines, exit_code, wanted=None):
    """What keeps this run from counting as passed (empty when nothing does),
    and the cases gtest reported skipped."""
    started, passed, skipped, failed, ended, crashed = [], set(), set(), set(), None, False
    for raw in lines:
        line = COLOUR.sub('', raw)
        crashed = crashed or bool(CRASHED.match(line))
        # A case's own output may stand before gtest's marker on one line.
        if m := RUN.search(line):
            started.append(m.group(1))
        elif m := OK.search(line):
            passed.add(m.group(1))
        elif m := SKIPPED.search(line):
            skipped.add(m.group(1))
        elif m := FAILED.search(line):
            failed.add(m.group(1))
        elif m := ENDED.search(line):
            ended = int(m.group(1))
    found = []
    if exit_code != 0:
        found.append(f'the program exited with {exit_code}')
    if crashed:
        found.append('the program crashed')
    if not started:
        found.append('no test case ran')
    for name in started:
        if name in failed:
            found.append(f'{name} failed')
        elif name not in passed and name not in skipped:
            found.append(f'{name} started but gtest never reported it passed')
    if ended is None:
        found.append("gtest's report did not reach its end")
    elif ended != len(started):
        found.append(f'the report counts {ended} cases, {len(started)} started')
    if wanted is not None and wanted not in started:
        found.append(f'{wanted} did not run')
    return found, [name for name in started if name in skipped]


def run(command):
    """Runs command, copying its output through line by line as it comes
    (gtest's skip marker renamed); gives its lines and exit code."""
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = sys.stdout.buffer
    data = bytearray()
    shown = 0

    def show(upto):
        nonlocal shown
        out.write(bytes(data[shown:upto]).replace(b'[  SKIPPED ]', b'[  skipped ]'))
        out.flush()
        shown = upto

    with selectors.DefaultSelector() as waiting:
        waiting.register(child.stdout, selectors.EVENT_READ)
        # A program's helper processes may inherit the pipe and hold it open
        # after the program has ended, so the end is told by the process.
        while child.poll() is None:
            if not waiting.get_map():
                child.wait()
            elif waiting.select(timeout=0.1):
                chunk = os.read(child.stdout.fileno(), 65536)
                if not chunk:
                    waiting.unregister(child.stdout)
                data += chunk
                # Whole lines only, so no marker is cut in two.
                show(data.rfind(b'\n') + 1 or shown)
    # Whatever it wrote before it ended is in the pipe now.
    os.set_blocking(child.stdout.fileno(), False)
    while True:
        try:
            chunk = os.read(child.stdout.fileno(), 65536)
        except BlockingIOError:
            break
        if not chunk:
            break
        data += chunk
    show(len(data))
    child.stdout.close()
    return data.decode('utf-8', 'replace').splitlines(), child.returncode


def main(argv):
    skip_fails = argv[:1] == ['--skip-fails']
    if skip_fails:
        argv = argv[1:]
    if not argv:
        print('usage: run_gtest_case.py [--skip-fails] COMMAND...', file=sys.stderr)
        return 2
    if '--gtest_list_tests' in argv:
        os.execvp(argv[0], argv)
    lines, exit_code = run(argv)
    if exit_code != 0 and not any(GTEST_STARTED.match(COLOUR.sub('', line)) for line in lines):
        print(f'run_gtest_case: the program ended with {exit_code} before gtest began; running it once more',
              flush=True)
        lines, exit_code = run(argv)
    found, skipped = verdict(lines, exit_code, exact_case(argv))
    if skip_fails:
        found += [f'{name} skipped; this test must run' for name in skipped]
    for problem in found:
        print(f'run_gtest_case: FAILED: {problem}', flush=True)
    if found:
        return 1
    if skipped:
        print(f'run_gtest_case: SKIPPED: {", ".join(skipped)}', flush=True)
        return SKIP_CODE
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
