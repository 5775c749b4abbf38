#!/usr/bin/env python3
"""Puts a read mark (*mark N) before every page of the demo's story scripts,
so that skip mode stops at the first page the player has not read yet.

Run it after changing the story: it takes the old marks out and numbers the
pages again, script by script in story order. A mark goes where the page
begins: after the page end before it, after a label or a jump, or at the
start of a branch of a choice, a switch or a cjmp; before the commands that
set up the page's picture and voice, so that skip stops before them.

Usage: games/demo/tools/mark_pages.py [SOURCE_DIR]   (default: games/demo/source)
"""

import pathlib
import sys

STORY = ["main", "tour", "tower", "watch", "storm", "island", "isle_post", "isle_port"]
# Lines after which the next page begins somewhere else.
JUMPS = ("*call ", "*chain ", "*go ", "*if ", "*end", "*map", "*seltree", "*kaisou", "*viewer",
         "*exitgame", "*select", "*clickmap")


def is_text(line):
    return line != "" and line[0] not in ";*!:{}\\=+"


def mark(lines, number):
    out = []
    candidate = 0  # where the next page's mark goes, in `out`; None once placed
    for line in lines:
        if line.startswith(";") and candidate == len(out) and all(l.startswith(";") for l in out):
            candidate += 1  # after the script's opening comment
        if line.lower().startswith("*mark "):
            continue
        if is_text(line) and candidate is not None:
            out.insert(candidate, f"*mark {number}")
            number += 1
            candidate = None
        out.append(line)
        if line in ("\\", "+") or line[:1] in (":", "{", "}") or line.lower().startswith(JUMPS):
            candidate = len(out)
    return out, number


def main():
    source = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "games/demo/source") / "vk_data"
    number = 1
    for name in STORY:
        path = source / f"{name}.txt"
        text = path.read_text(encoding="utf-8")
        lines, number = mark(text.split("\n"), number)
        path.write_text("\n".join(lines), encoding="utf-8")
    print(f"{number - 1} pages marked")


if __name__ == "__main__":
    main()
