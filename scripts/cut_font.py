#!/usr/bin/python3
"""Cuts the page's font down to the glyphs of the game's texts.

    cut_font.py --font FONT [--face N] --out OUT.ttf [--chars CHARS.txt] SOURCE...

The texts are gathered from every SOURCE: a folder is read whole (its .json files, its .cpp
and .h files), a file by itself. From JSON every string value counts (scenes, templates, and
any string table kept there); from C++ every string literal (texts the code draws, such as
the shop's caption and the share message). Printable ASCII is always kept. The cut is made
with fontTools' pyftsubset; a character the cut font cannot draw fails the run, naming the
character and a file it came from. --chars writes the characters kept, one line.
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def cpp_escape(text, i):
    """The bytes of the escape sequence at text[i] (just after the backslash) and the next index."""
    c = text[i]
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, "'": 39, '"': 34, "a": 7, "b": 8, "f": 12, "v": 11, "?": 63}
    if c == "x":
        j = i + 1
        while j < len(text) and text[j] in "0123456789abcdefABCDEF":
            j += 1
        return bytes([int(text[i + 1:j], 16) & 0xFF]), j
    if c in "01234567":
        j = i
        while j < len(text) and j < i + 3 and text[j] in "01234567":
            j += 1
        return bytes([int(text[i:j], 8) & 0xFF]), j
    if c in "uU":
        n = 4 if c == "u" else 8
        return chr(int(text[i + 1:i + 1 + n], 16)).encode(), i + 1 + n
    return bytes([simple.get(c, ord(c) if ord(c) < 128 else 63)]), i + 1


def cpp_strings(text):
    """String literals of a C++ source, comments and character literals skipped."""
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_at = text.find("(", i + 2)
            delimiter = ")" + text[i + 2:open_at] + '"'
            close_at = text.find(delimiter, open_at)
            close_at = n if close_at < 0 else close_at
            yield text[open_at + 1:close_at]
            i = close_at + len(delimiter)
        elif text[i] == "'":
            i += 1
            while i < n and text[i] != "'":
                i += 2 if text[i] == "\\" else 1
            i += 1
        elif text[i] == '"':
            i += 1
            raw = bytearray()
            while i < n and text[i] != '"':
                if text[i] == "\\":
                    piece, i = cpp_escape(text, i + 1)
                    raw += piece
                else:
                    raw += text[i].encode()
                    i += 1
            i += 1
            yield raw.decode("utf-8", errors="replace")
        else:
            i += 1


def gather(sources):
    """Every character of the texts, with the first file it was seen in."""
    seen = {}
    files = []
    for source in map(pathlib.Path, sources):
        if source.is_dir():
            files += sorted(p for p in source.rglob("*") if p.suffix in (".json", ".cpp", ".h") and p.is_file())
        elif source.is_file():
            files.append(source)
        else:
            sys.exit(f"cut_font.py: {source} does not exist")
    for file in files:
        text = file.read_text(encoding="utf-8")
        if file.suffix == ".json":
            try:
                strings = list(json_strings(json.loads(text)))
            except json.JSONDecodeError as e:
                sys.exit(f"cut_font.py: {file}: not JSON: {e}")
        else:
            strings = cpp_strings(text)
        for s in strings:
            for ch in s:
                if ch.isprintable() and ch not in seen:
                    seen[ch] = str(file)
    for ch in ASCII:
        seen.setdefault(ch, "printable ASCII")
    return seen


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--font", required=True)
    parser.add_argument("--face", type=int, default=0, help="the face of a font collection (.ttc)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--chars")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()

    wanted = gather(args.sources)
    text = "".join(sorted(wanted))
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write(text)
        text_file = f.name
    pathlib.Path(args.out).parent.mkdir(parents=True, exist_ok=True)
    try:
        # No hinting and no layout tables: the page draws with FreeType's own hinting and
        # without text shaping.
        subprocess.run(["pyftsubset", args.font, f"--font-number={args.face}", f"--text-file={text_file}",
                        f"--output-file={args.out}", "--no-hinting", "--layout-features=", "--name-IDs=*",
                        "--notdef-outline", "--drop-tables+=DSIG,FFTM"], check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"cut_font.py: pyftsubset could not cut {args.font}: {e}")
    finally:
        pathlib.Path(text_file).unlink()

    cmap = TTFont(args.out).getBestCmap()
    missing = [ch for ch in sorted(wanted) if ord(ch) not in cmap]
    if missing:
        pathlib.Path(args.out).unlink()
        for ch in missing:
            print(f"cut_font.py: {args.font} has no glyph for U+{ord(ch):04X} {ch!r} (from {wanted[ch]})",
                  file=sys.stderr)
        sys.exit(1)
    if args.chars:
        pathlib.Path(args.chars).write_text(text + "\n", encoding="utf-8")
    print(f"cut_font.py: {len(wanted)} characters, {pathlib.Path(args.out).stat().st_size} bytes in {args.out}")


if __name__ == "__main__":
    main()
