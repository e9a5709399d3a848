#!/usr/bin/env python3
"""Tests of run_gtest_case.py on a real gtest program that ends its case in
each way a run can end. Usage: test_run_gtest_case.py PROBE_PROGRAM"""

import os
import subprocess
import sys
import unittest

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'run_gtest_case.py')
PROBE = None
SKIP_CODE = 77  # CheckedGTest.cmake gives ctest this as SKIP_RETURN_CODE


def launch(end, *args, options=(), env=None):
    env = dict(env or os.environ, LUMIVO_PROBE_END=end)
    done = subprocess.run([sys.executable, LAUNCHER, *options, PROBE, *args], env=env, capture_output=True,
                          text=True, timeout=120)
    return done.returncode, done.stdout


class Verdicts(unittest.TestCase):
    def test_each_ending(self):
        # end, filter, launcher options, exit code, what the launcher must say
        cases = [
            ('pass', 'Probe.Case', (), 0, None),
            ('pass', 'Probe.*', (), 0, None),
            ('skip', 'Probe.Case', (), SKIP_CODE, 'SKIPPED: Probe.Case'),
            # Probe.Other passes, yet the run as a whole did not.
            ('skip', 'Probe.*', (), SKIP_CODE, 'SKIPPED: Probe.Case'),
            ('skip', 'Probe.Case', ('--skip-fails',), 1, 'FAILED: Probe.Case skipped; this test must run'),
            ('pass', 'Probe.Case', ('--skip-fails',), 0, None),
            ('fail', 'Probe.Case', (), 1, 'FAILED: Probe.Case failed'),
            ('exit-early', 'Probe.Case', (), 1, 'FAILED: Probe.Case started but gtest never reported it passed'),
            ('crash-after-report', 'Probe.Case', (), 1, 'FAILED: the program exited with'),
            ('wine-crash-after-report', 'Probe.Case', (), 1, 'FAILED: the program crashed'),
            ('pass', 'Probe.Missing', (), 1, 'FAILED: no test case ran'),
        ]
        for end, case, options, exit_code, says in cases:
            with self.subTest(end=end, case=case, options=options):
                code, out = launch(end, f'--gtest_filter={case}', options=options)
                self.assertEqual(code, exit_code, out)
                # The program's own report is passed through, but never
                # gtest's skip marker, on which ctest would call it skipped.
                self.assertIn('[==========] Running', out)
                self.assertNotIn('[  SKIPPED ]', out)
                # Only verdicts of one kind: FAILED, SKIPPED, or none for a pass.
                kinds = {line.split(': ')[1] for line in out.splitlines() if line.startswith('run_gtest_case: ')}
                self.assertEqual(kinds, {says.split(':')[0]} if says else set(), out)
                if says:
                    self.assertIn(f'run_gtest_case: {says}', out)

    def test_a_program_that_never_started_runs_once_more(self):
        mark = os.path.join(os.environ.get('TMPDIR', '/tmp'), f'lumivo-probe-mark-{os.getpid()}')
        if os.path.exists(mark):
            os.remove(mark)
        try:
            env = dict(os.environ, LUMIVO_PROBE_MARK=mark)
            code, said = launch('no-start-once', '--gtest_filter=Probe.Case', env=env)
            self.assertEqual(code, 0, said)
            self.assertIn('running it once more', said)
        finally:
            if os.path.exists(mark):
                os.remove(mark)
        # Once more only: a program that never starts fails.
        code, said = launch('no-start', '--gtest_filter=Probe.Case')
        self.assertEqual(code, 1, said)
        self.assertEqual(said.count('running it once more'), 1, said)
        self.assertIn('FAILED: no test case ran', said)

    def test_crash_after_a_full_report_fails_though_the_report_says_passed(self):
        code, out = launch('crash-after-report', '--gtest_filter=Probe.Case')
        self.assertIn('[  PASSED  ] 1 test.', out)
        self.assertNotEqual(code, 0)

    def test_listing_is_passed_through_untouched(self):
        direct = subprocess.run([PROBE, '--gtest_list_tests'], capture_output=True, text=True, timeout=120)
        code, out = launch('exit-early', '--gtest_list_tests')
        self.assertEqual(code, 0)
        self.assertEqual(out, direct.stdout)
        self.assertIn('  Case', out)


if __name__ == '__main__':
    PROBE = sys.argv.pop(1)
    unittest.main()
