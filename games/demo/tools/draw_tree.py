#!/usr/bin/env python3
"""Draws the demo's selection tree pictures: the six panels treelv0 ... treelv5
(V022 picks one), the title bar tree1a with its lit look tree1b, and the entry
bar tree2a with its lit look tree2b, each picture over its mask. Standard
library only; the results are committed beside the other pictures."""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures as dp  # noqa: E402

# The engine draws the panel at (39, 11), the top column's bars from x = 178
# and the sub column's from x = 442, one bar every 41 pixels from y = 72.
PANEL_W, PANEL_H = 722, 578
BAR_W, BAR_H = 262, 38

# Panel tints: (top, bottom, rim) for night, dusk, storm, morning, sea, rose.
PANELS = [
    ((22, 34, 70), (8, 14, 36), (150, 180, 230)),
    ((70, 40, 86), (26, 16, 44), (230, 170, 200)),
    ((52, 58, 66), (20, 24, 30), (180, 190, 200)),
    ((120, 96, 52), (60, 44, 22), (255, 226, 160)),
    ((20, 70, 74), (6, 30, 36), (150, 230, 220)),
    ((96, 44, 60), (40, 16, 26), (250, 190, 200)),
]


def panel(top, bottom, rim, seed):
    """A rounded, half-transparent panel with a rim and a few stars."""
    c = dp.Canvas(PANEL_W, PANEL_H, alpha=True)
    box = (0, 0, PANEL_W, PANEL_H)
    body = dp.rounded_rect(2, 2, PANEL_W - 2, PANEL_H - 2, 24)
    c.shape(box, body, lambda x, y: dp.mix(top, bottom, y / PANEL_H), 0.82)
    rng = random.Random(seed)
    for _ in range(40):
        x, y = rng.uniform(30, PANEL_W - 30), rng.uniform(20, PANEL_H - 20)
        r = rng.uniform(0.6, 1.4)
        c.shape((x - 3, y - 3, x + 3, y + 3), dp.circle(x, y, r), (255, 250, 230), rng.uniform(0.3, 0.8))
    outer = dp.minus(dp.rounded_rect(2, 2, PANEL_W - 2, PANEL_H - 2, 24),
                     dp.rounded_rect(5, 5, PANEL_W - 5, PANEL_H - 5, 21))
    c.shape(box, outer, rim, 0.9)
    return c


def bar(title, lit):
    """A bar with rounded ends; the title's is warm, the entries' cool. The
    lit look of each is pale, so that the red of lit text reads on it."""
    c = dp.Canvas(BAR_W, BAR_H, alpha=True)
    box = (0, 0, BAR_W, BAR_H)
    body = dp.rounded_rect(1, 1, BAR_W - 1, BAR_H - 1, 15)
    if title:
        top, bottom = ((255, 248, 214), (240, 214, 150)) if lit else ((150, 110, 50), (80, 50, 20))
    else:
        top, bottom = ((255, 252, 236), (226, 230, 244)) if lit else ((44, 76, 140), (14, 30, 76))
    c.shape(box, body, lambda x, y: dp.mix(top, bottom, y / BAR_H), 0.92)
    rim = dp.minus(dp.rounded_rect(1, 1, BAR_W - 1, BAR_H - 1, 15), dp.rounded_rect(3, 3, BAR_W - 3, BAR_H - 3, 13))
    c.shape(box, rim, (230, 170, 60) if lit else (150, 190, 240), 0.95)
    return c


def main():
    for n, (top, bottom, rim) in enumerate(PANELS):
        dp.save_over_under(panel(top, bottom, rim, n), "vk_gra", f"treelv{n}")
    dp.save_over_under(bar(True, False), "vk_gra", "tree1a")
    dp.save_over_under(bar(True, True), "vk_gra", "tree1b")
    dp.save_over_under(bar(False, False), "vk_gra", "tree2a")
    dp.save_over_under(bar(False, True), "vk_gra", "tree2b")


if __name__ == "__main__":
    main()
