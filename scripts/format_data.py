#!/usr/bin/python3
"""Writes the project's JSON data files in their one form, or checks that they are in it.

    format_data.py [--check] [FILE...]

Without FILEs it takes every .json file under assets/ and tests/fixtures/ except those in
LEFT_ALONE below (generated and third-party files, such as tests/web/package-lock.json and
node_modules/, lie outside those folders). It rewrites the files that are not in the form;
with --check it rewrites nothing, lists them and exits with status 1.

The form, the same for every file and independent of how the file was written before:
  - two spaces of indent per level; a list or an object on one line when that line (with its
    key and its comma) fits in 100 columns, else one member per line, each member laid out by
    the same rule;
  - keys in their written order;
  - numbers exactly as written, so each reads back to the same float or integer;
  - strings with only the escapes JSON needs (quote, backslash, control characters); text
    beyond ASCII as UTF-8;
  - one newline at the end.
A key given twice in one object, or anything that is not strict JSON, stops the run naming the
file: the game refuses such files too.
"""
import argparse
import json
import pathlib
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ("assets", "tests/fixtures")
WIDTH = 100
INDENT = 2
COMMAND = "scripts/format_data.py"

# Files kept as they are, and why. Paths are relative to the project's root.
LEFT_ALONE = {
    "tests/fixtures/scene_layer/broken/truncated.json":
        "cut short on purpose: the scene loader's test of a file that is not valid JSON",
}


class DataFault(Exception):
    """The file is not strict JSON the game would read."""


class Object(list):
    """A JSON object: its (key, value) members in their written order."""


class Number(str):
    """A JSON number: the text it was written as."""


def members(pairs):
    seen = set()
    for key, _ in pairs:
        if key in seen:
            raise DataFault(f"the key {json.dumps(key, ensure_ascii=False)} appears twice in one object")
        seen.add(key)
    return Object(pairs)


def no_constant(name):
    raise DataFault(f"{name} is not JSON")


def parse(text):
    try:
        return json.loads(text, object_pairs_hook=members, parse_float=Number, parse_int=Number,
                          parse_constant=no_constant)
    except json.JSONDecodeError as e:
        raise DataFault(f"not valid JSON: {e}") from None
    except RecursionError:
        raise DataFault("nested too deep") from None


def columns(line):
    """The width of a line on a terminal: East Asian wide characters take two columns."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def text_of(value):
    """The one-line form of a value."""
    if isinstance(value, Object):
        return "{" + ", ".join(text_of(k) + ": " + text_of(v) for k, v in value) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(text_of(v) for v in value) + "]"
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    return {True: "true", False: "false", None: "null"}[value]


def lay_out(value, indent, head, tail, out):
    """Appends the lines of `value` to `out`: the first begins with `head` (a key and ": "), the
    last ends with `tail` (a comma or nothing)."""
    margin = " " * indent
    line = margin + head + text_of(value) + tail
    if not isinstance(value, list) or not value or columns(line) <= WIDTH:
        out.append(line)
        return
    is_object = isinstance(value, Object)
    out.append(margin + head + ("{" if is_object else "["))
    for i, item in enumerate(value):
        comma = "," if i < len(value) - 1 else ""
        if is_object:
            key, item = item
            lay_out(item, indent + INDENT, text_of(key) + ": ", comma, out)
        else:
            lay_out(item, indent + INDENT, "", comma, out)
    out.append(margin + ("}" if is_object else "]") + tail)


def formatted(text):
    """The file's text in the form; raises DataFault for a file the game would refuse."""
    value = parse(text)
    lines = []
    lay_out(value, 0, "", "", lines)
    result = "\n".join(lines) + "\n"
    # The form may change only the layout: what the game reads must stay the same.
    if parse(result) != value:
        raise AssertionError("the formatted text would read differently; nothing is written")
    return result


def data_files():
    found = []
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*.json")):
            relative = path.relative_to(ROOT).as_posix()
            if path.is_file() and relative not in LEFT_ALONE and "node_modules" not in path.parts:
                found.append(path)
    return found


def shown(path):
    try:
        return path.resolve().relative_to(ROOT).as_posix()
    except ValueError:
        return str(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="list the files not in the form, rewrite nothing")
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    args = parser.parse_args()

    unformatted, broken = [], []
    for path in args.files or data_files():
        try:
            raw = path.read_bytes()
            result = formatted(raw.decode("utf-8")).encode("utf-8")
        except (OSError, UnicodeError, DataFault) as e:
            broken.append(f"{shown(path)}: {e}")
            continue
        if result == raw:
            continue
        unformatted.append(shown(path))
        if not args.check:
            path.write_bytes(result)

    for line in broken:
        print(f"format_data.py: {line}", file=sys.stderr)
    if args.check and unformatted:
        print(f"format_data.py: {len(unformatted)} data file(s) not in the project's form:", file=sys.stderr)
        for name in unformatted:
            print(f"  {name}", file=sys.stderr)
        print(f"Rewrite them with {COMMAND} (from the project's root; it rewrites every data file "
              f"not in the form, or the FILEs given).", file=sys.stderr)
    elif unformatted:
        print(f"format_data.py: rewrote {len(unformatted)} file(s)")
    if broken or (args.check and unformatted):
        sys.exit(1)


if __name__ == "__main__":
    main()
