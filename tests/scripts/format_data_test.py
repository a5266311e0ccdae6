#!/usr/bin/python3
"""Cases of scripts/format_data.py: the layout it writes, what it keeps, what it refuses, and
its check mode as CI runs it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "format_data.py"
sys.path.insert(0, str(SCRIPT.parent))
import format_data  # noqa: E402  (found once its folder is on the path)


def padded(width, prefix='{"k": "', suffix='"}'):
    """An object on one line `width` columns wide."""
    return prefix + "x" * (width - len(prefix) - len(suffix)) + suffix


class Layout(unittest.TestCase):
    CASES = [
        # (what, input, output)
        ("short members stay on one line", '{"a":[1,2],"b":{"c":true,"d":null}}',
         '{"a": [1, 2], "b": {"c": true, "d": null}}\n'),
        ("exactly 100 columns fit", padded(100), padded(100) + "\n"),
        ("101 columns break, one member per line", padded(101),
         '{\n  "k": "' + "x" * (101 - 9) + '"\n}\n'),
        ("a member's key and comma count", '[' + padded(97) + ', 1]',
         '[\n  ' + padded(97) + ',\n  1\n]\n'),
        ("wide characters take two columns", '{"k": "' + "中" * 46 + '"}',
         '{\n  "k": "' + "中" * 46 + '"\n}\n'),
        ("keys keep their written order", '{"z": 1, "a": 2}', '{"z": 1, "a": 2}\n'),
        ("numbers as written", '[0.016666668, 1.0, 2, -0, 1e-9, 1E+2, 12345678901234567890]',
         '[0.016666668, 1.0, 2, -0, 1e-9, 1E+2, 12345678901234567890]\n'),
        ("only the escapes JSON needs", r'["\u00e9\u4e2d", "a\/b", "tab\there", "\"q\"", "\\", "\u0001"]',
         '["é中", "a/b", "tab\\there", "\\"q\\"", "\\\\", "\\u0001"]\n'),
        ("empty lists and objects", '{"a": [], "b": {}}', '{"a": [], "b": {}}\n'),
        ("nested breaks keep what fits",
         '{"objects": [{"name": "' + "n" * 90 + '", "components": [{"type": "T"}]}]}',
         '{\n  "objects": [\n    {\n      "name": "' + "n" * 90 + '",\n      "components": [{"type": "T"}]\n'
         '    }\n  ]\n}\n'),
    ]

    def test_layout(self):
        for what, given, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(format_data.formatted(given), expected)
                self.assertEqual(format_data.formatted(expected), expected, "not stable")


class Refused(unittest.TestCase):
    CASES = [
        ('{"a": 1, "b": 2, "a": 3}', 'the key "a" appears twice'),
        ('[{"x": {"k": 1, "k": 1}}]', 'the key "k" appears twice'),
        ('{"a": NaN}', "NaN is not JSON"),
        ('[Infinity]', "Infinity is not JSON"),
        ('{"a": [1, 2}', "not valid JSON"),
        ('{"a": 1} {"b": 2}', "not valid JSON"),
    ]

    def test_refused(self):
        for given, message in self.CASES:
            with self.subTest(given):
                with self.assertRaises(format_data.DataFault) as raised:
                    format_data.formatted(given)
                self.assertIn(message, str(raised.exception))


class CheckMode(unittest.TestCase):
    def run_script(self, *args):
        return subprocess.run([sys.executable, str(SCRIPT), *args], capture_output=True, text=True)

    def test_check_lists_a_file_out_of_form_and_says_how_to_fix_it(self):
        with tempfile.TemporaryDirectory() as folder:
            loose = pathlib.Path(folder) / "loose.json"
            tidy = pathlib.Path(folder) / "tidy.json"
            loose.write_text('{"a":1}', encoding="utf-8")
            tidy.write_text('{"a": 1}\n', encoding="utf-8")
            checked = self.run_script("--check", str(loose), str(tidy))
            self.assertEqual(checked.returncode, 1)
            self.assertIn("loose.json", checked.stderr)
            self.assertNotIn("tidy.json", checked.stderr)
            self.assertIn("Rewrite them with scripts/format_data.py", checked.stderr)
            self.assertEqual(loose.read_text(encoding="utf-8"), '{"a":1}', "--check rewrote the file")

            rewritten = self.run_script(str(loose), str(tidy))
            self.assertEqual(rewritten.returncode, 0, rewritten.stderr)
            self.assertEqual(loose.read_text(encoding="utf-8"), '{"a": 1}\n')
            self.assertEqual(self.run_script("--check", str(loose), str(tidy)).returncode, 0)

    def test_a_broken_file_fails_both_modes_and_is_left_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            broken = pathlib.Path(folder) / "broken.json"
            broken.write_text('{"a": 1, "a": 2}', encoding="utf-8")
            for args in (("--check",), ()):
                with self.subTest(args):
                    result = self.run_script(*args, str(broken))
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("broken.json: the key \"a\" appears twice", result.stderr)
                    self.assertEqual(broken.read_text(encoding="utf-8"), '{"a": 1, "a": 2}')


if __name__ == "__main__":
    unittest.main()
