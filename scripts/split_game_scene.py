#!/usr/bin/python3
"""Splits a game scene written as one file into the files it is kept in now.

    split_game_scene.py [ROOT]

For a branch that changed assets/scenes/game.json while it was still one file: put that
branch's one-file game.json in place, run this, then scripts/format_data.py. Each group of
objects below goes, its lines unchanged, into the file named beside it, and an include entry
takes its place (the files are made the same way the split itself was made). Objects outside
every group stay in game.json. A root object added among a group's, or a group's objects
moved apart, stop the run: place those by hand.
"""
import json
import pathlib
import sys

ROOT_GROUPS = [
    ("game/managers.json", ["Managers", "FrameCounter", "AdvertisementManager", "Ads", "Controls"]),
    ("game/board.json", ["Camera", "Bounds", "Grid", "BottomLine", "Rows"]),
    ("game/launcher.json", ["Launcher", "Character", "TouchPoint", "Balls"]),
    ("game/shop_strip.json", ["Shop"]),
    ("game/sounds.json", ["Sounds"]),
]
# The children of "Canvas", one file each.
SCREENS = {"InGame": "in_game", "MainMenu": "main_menu", "Pause": "pause", "Tutorial": "tutorial",
           "GameOver": "game_over", "OneMoreChance": "one_more_chance", "Settings": "settings", "Shop": "shop"}


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    scene = root / "assets/scenes/game.json"
    text = scene.read_text(encoding="utf-8")
    if '"include"' in text:
        sys.exit(f"split_game_scene.py: {scene} includes files already: it is split")
    decoder = json.JSONDecoder()

    def elements(open_at):
        """(name, start, end) of each object of the list whose "[" is at `open_at`."""
        found, i = [], open_at + 1
        while True:
            while text[i] in " \n\t,":
                i += 1
            if text[i] == "]":
                return found
            value, end = decoder.raw_decode(text, i)
            found.append((value.get("name"), i, end))
            i = end

    roots = elements(text.index("[", text.index('"objects"')))
    canvas = next(r for r in roots if r[0] == "Canvas")
    screens = elements(text.index("[", text.index('"children"', text.index('"components"', canvas[1]), canvas[2])))
    screen_groups = [(f"game/screens/{SCREENS[name]}.json", [name]) for name, _, _ in screens if name in SCREENS]

    edits = []
    for groups, items in ((ROOT_GROUPS, roots), (screen_groups, screens)):
        names = [item[0] for item in items]
        for file, members in groups:
            if members[0] not in names or names[names.index(members[0]):][:len(members)] != members:
                sys.exit(f"split_game_scene.py: {', '.join(members)} no longer follow each other; place them by hand")
            first = items[names.index(members[0])]
            last = items[names.index(members[0]) + len(members) - 1]
            begin = text.rindex("\n", 0, first[1]) + 1
            block = text[begin:last[2]]
            out = root / "assets/scenes" / file
            out.parent.mkdir(parents=True, exist_ok=True)
            out.write_text("[\n" + block + "\n]\n", encoding="utf-8")
            edits.append((begin, last[2], text[begin:first[1]] + json.dumps({"include": file})))
    for begin, end, entry in sorted(edits, reverse=True):
        text = text[:begin] + entry + text[end:]
    scene.write_text(text, encoding="utf-8")
    print("split_game_scene.py: split; now run scripts/format_data.py")


if __name__ == "__main__":
    main()
