#!/usr/bin/env python3
"""The field check on a small planted source tree: it must name exactly the fields that are read
and never given a value, honour the allow-list, and fail on an allow-list entry that no longer
matches a finding."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "data", "unwritten_fields")
TOOL = os.path.join(HERE, "..", "..", "scripts", "check_unwritten_fields.py")

# Read and only ever cleared or never touched, whatever the path of the reads and clears.
UNWRITTEN = {"FAULT_HOOK", "PLANTED.CHAIN_CLEARED", "PLANTED.NEVER_SET", "PLANTED.ONLY_CLEARED",
             "PLANTED.SIZED_ONLY"}


class FieldCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def run_tool(self, allow_text):
        allow = os.path.join(self.tmp.name, "allow.txt")
        with open(allow, "w") as fh:
            fh.write(allow_text)
        r = subprocess.run([sys.executable, TOOL, "--root", ROOT, "--build", self.tmp.name,
                            "--cache-dir", os.path.join(self.tmp.name, "cache"), "--allow", allow,
                            "--jobs", "2"], capture_output=True, text=True)
        self.assertNotEqual(r.returncode, 2, r.stderr)
        found = set(re.findall(r"^READ, NEVER WRITTEN: (\S+)", r.stdout, re.M))
        stale = set(re.findall(r"^STALE ALLOW-LIST ENTRY: (\S+)", r.stdout, re.M))
        return r.returncode, found, stale

    def test_findings_allow_list_and_stale_entries(self):
        cases = [
            # allow-list text, expected exit code, expected findings, expected stale entries
            ("", 1, UNWRITTEN | {"PLANTED.WRITTEN_ONLY_BY_TEST"}, set()),
            ("PLANTED.WRITTEN_ONLY_BY_TEST only the test fills it\n", 1, UNWRITTEN, set()),
            ("".join(f"{n} reason\n" for n in UNWRITTEN | {"PLANTED.WRITTEN_ONLY_BY_TEST"}), 0, set(), set()),
            ("".join(f"{n} reason\n" for n in UNWRITTEN | {"PLANTED.WRITTEN_ONLY_BY_TEST"})
             + "PLANTED.BY_ALIAS it is written: the entry is stale\n", 1, set(), {"PLANTED.BY_ALIAS"}),
            ("PLANTED.* one pattern for the block\nFAULT_HOOK a hook\n", 0, set(), set()),
        ]
        for allow_text, code, found, stale in cases:
            with self.subTest(allow=allow_text):
                got_code, got_found, got_stale = self.run_tool(allow_text)
                self.assertEqual(got_found, found)
                self.assertEqual(got_stale, stale)
                self.assertEqual(got_code, code)

    def test_entry_without_reason_is_refused(self):
        allow = os.path.join(self.tmp.name, "bad.txt")
        with open(allow, "w") as fh:
            fh.write("PLANTED.NEVER_SET\n")
        r = subprocess.run([sys.executable, TOOL, "--root", ROOT, "--allow", allow, "--cache-dir", "none",
                            "--build", self.tmp.name], capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("needs its reason", r.stderr)


if __name__ == "__main__":
    unittest.main()
