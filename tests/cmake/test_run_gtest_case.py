#!/usr/bin/env python3
"""Tests of run_gtest_case.py on a real gtest program that ends its case in
each way a run can end. Usage: test_run_gtest_case.py PROBE_PROGRAM"""

import os
import subprocess
import sys
import unittest

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'run_gtest_case.py')
PROBE = None


def launch(end, *args):
    env = dict(os.environ, LUMIVO_PROBE_END=end)
    done = subprocess.run([sys.executable, LAUNCHER, PROBE, *args], env=env, capture_output=True, text=True,
                          timeout=120)
    return done.returncode, done.stdout


class Verdicts(unittest.TestCase):
    def test_each_ending(self):
        # end, filter, passes, what the launcher must say
        cases = [
            ('pass', 'Probe.Case', True, None),
            ('skip', 'Probe.Case', True, None),
            ('pass', 'Probe.*', True, None),
            ('fail', 'Probe.Case', False, 'Probe.Case failed'),
            ('exit-early', 'Probe.Case', False, 'Probe.Case started but gtest never reported it passed'),
            ('crash-after-report', 'Probe.Case', False, 'the program exited with'),
            ('wine-crash-after-report', 'Probe.Case', False, 'the program crashed'),
            ('pass', 'Probe.Missing', False, 'no test case ran'),
        ]
        for end, case, passes, says in cases:
            with self.subTest(end=end, case=case):
                code, out = launch(end, f'--gtest_filter={case}')
                self.assertEqual(code == 0, passes, out)
                # The program's own report is passed through.
                self.assertIn('[==========] Running', out)
                if says:
                    self.assertIn(f'run_gtest_case: FAILED: {says}', out)
                else:
                    self.assertNotIn('run_gtest_case: FAILED', out)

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
