#!/usr/bin/python3
"""What the desktop files of a build say of the game: the desktop entry and the AppStream
metadata name it as the game does (its string tables' title, in English and in Chinese), and
the manual page lists every key and gamepad button of README.md's table.

    desktop_files_test.py README DESKTOP_DIR STRINGS_DIR"""
import gzip
import json
import pathlib
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree

README, DESKTOP, STRINGS = (pathlib.Path(a) for a in sys.argv[1:4])
del sys.argv[1:4]


def title(language):
    return json.loads((STRINGS / f"{language}.json").read_text(encoding="utf-8"))["strings"]["game.title"]


def key_rows():
    """README's table under "Keys and gamepads": (what, keyboard, gamepad) for each row."""
    text = README.read_text(encoding="utf-8")
    table = text.split("### Keys and gamepads", 1)[1].strip().split("\n\n", 1)[0]
    rows = [[cell.strip() for cell in line.strip().strip("|").split("|")] for line in table.splitlines()]
    return [tuple(row) for row in rows[2:]]


class Names(unittest.TestCase):
    def test_the_desktop_entry_names_the_game_as_the_game_does(self):
        entry = next(DESKTOP.glob("*.desktop")).read_text(encoding="utf-8").splitlines()
        self.assertIn("Name=" + title("en"), entry)
        self.assertIn("Name[zh_CN]=" + title("zh"), entry)

    def test_the_metadata_names_it_alike(self):
        root = ElementTree.parse(next(DESKTOP.glob("*.metainfo.xml"))).getroot()
        names = {n.get("{http://www.w3.org/XML/1998/namespace}lang"): n.text for n in root.findall("name")}
        self.assertEqual(names, {None: title("en"), "zh-CN": title("zh")})


class ManualPage(unittest.TestCase):
    def test_it_lists_every_key_and_button_of_the_readme(self):
        page = gzip.decompress((DESKTOP / "brickshot.6.gz").read_bytes()).decode("utf-8")
        self.assertIn("\n.SH KEYS\n", page)
        keys = page.split("\n.SH KEYS\n", 1)[1].split("\n.SH ", 1)[0]
        # The page's troff, read back as text.
        for escape, text in (("\\(<-", "←"), ("\\(->", "→"), ("\\(ua", "↑"), ("\\(da", "↓"), ("\\&", ""), ("\\e", "\\")):
            keys = keys.replace(escape, text)
        entries = re.split(r"^\.TP\n", keys, flags=re.M)[1:]
        rows = key_rows()
        self.assertEqual(len(entries), len(rows), keys)
        for (what, keyboard, pad), entry in zip(rows, entries):
            with self.subTest(what):
                lines = [line for line in entry.splitlines() if line != ".br"]
                expected = [".B " + what] + (["keyboard: " + keyboard] if keyboard else []) + (
                    ["gamepad: " + pad] if pad else [])
                self.assertEqual(lines, expected)


if __name__ == "__main__":
    unittest.main()
