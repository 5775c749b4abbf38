#!/usr/bin/env python3
"""Draws the demo's recollection menu (CC0, see ../LICENSE).

Three pictures go into games/demo/source/vk_gra:
  ss_kaiso      the menu as it stands: two category tabs, the preview frame,
                the ten record slots, the slot's name bar, the scene list, the
                playlist panel and the buttons
  ss_kaiso2     the same menu with every control lit; the engine copies the
                current tab, the current slot and the button under the pointer
                from it
  ss_kaiso_p    the list selector: one 20 x 46 cell per list, plain on the
                left, lit on the right

The places must match the engine's layout of the menu (tabs from (20, 20),
slots from (420, 20), buttons at their fixed rectangles).

    python3 games/demo/tools/draw_recollection.py [--font FILE.ttf]

The generated files are committed, so building the demo needs no Python.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (W, H, SOURCE, Canvas, circle, mix, ramp, save, soft_ellipse,  # noqa: E402
                           write_png)
from draw_config_screen import DEFAULT_FONT, Font, draw_text, rounded  # noqa: E402

TABS = ["灯台の夜", "嵐の夜"]           # one per category of sys_flashbak
LISTS = 2                               # lists of the first category
INK = (222, 230, 240)
DIM_INK = (150, 165, 190)
DARK_INK = (40, 28, 10)
LAMP = (255, 200, 110)

# (left, top, right, bottom), right and bottom exclusive
BUTTONS = [
    ((718, 0, 800, 32), "戻る"),
    ((705, 517, 785, 597), "再生"),
    ((558, 545, 686, 590), "クリア"),
    ((609, 38, 734, 84), "名前"),
]
LIST_BOX = (20, 150, 545, 580)
PANEL_BOX = (570, 160, 770, 510)
PREVIEW_BOX = (211, 21, 371, 141)


def lit_box(c, box, r=6):
    x0, y0, x1, y1 = box
    c.shape(box, rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), r),
            lambda x, y: mix(LAMP, (255, 236, 190), max(0.0, min(1.0, (y1 - y) / max(1, y1 - y0)))))


def plain_box(c, box, r=6):
    x0, y0, x1, y1 = box
    c.shape(box, rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), r), (22, 34, 58), 0.9)
    c.shape(box, rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), r), (90, 110, 140), 0.35)
    c.shape(box, rounded((x0 + 3, y0 + 3, x1 - 3, y1 - 3), max(1, r - 2)), (18, 28, 48), 0.95)


def control(c, font, box, label, lit, size=None):
    (lit_box if lit else plain_box)(c, box)
    x0, y0, x1, y1 = box
    size = size or min(22, (y1 - y0) - 12)
    draw_text(c, font, label, (x0 + x1) / 2, (y0 + y1) / 2 - size * 0.5, size, DARK_INK if lit else INK,
              centre=True)


def menu(font, lit):
    c = Canvas(W, H)
    c.fill_rows(lambda y: ramp([(0.0, (10, 16, 36)), (0.5, (18, 30, 58)), (1.0, (26, 38, 62))], y / H))
    c.shape((0, 440, 260, 600), soft_ellipse(120, 560, 160, 60), (255, 210, 140), 0.08)
    c.shape((160, 80, 200, 120), circle(180, 98, 6), (255, 230, 170), 0.8)
    draw_text(c, font, "回想", 24, 84, 26, INK)
    draw_text(c, font, "ダブルクリックで再生", 24, 116, 13, DIM_INK)
    draw_text(c, font, "スロットへドラッグして並べる", 24, 132, 13, DIM_INK)
    for i, label in enumerate(TABS):
        control(c, font, (20, 20 + 30 * i, 198, 50 + 30 * i), label, lit, size=18)
    plain_box(c, (PREVIEW_BOX[0] - 4, PREVIEW_BOX[1] - 4, PREVIEW_BOX[2] + 4, PREVIEW_BOX[3] + 4), 4)
    draw_text(c, font, "右クリックで", 232, 62, 16, DIM_INK)
    draw_text(c, font, "場面の絵を見る", 226, 84, 16, DIM_INK)
    for s in range(10):
        x, y = 420 + 36 * (s % 5), 20 + 40 * (s // 5)
        control(c, font, (x + 2, y + 2, x + 34, y + 38), str(s + 1), lit, size=16)
    c.shape((420, 100, 780, 140), rounded((421, 101, 779, 139), 8), (8, 14, 30), 0.7)
    c.shape(LIST_BOX, rounded(LIST_BOX, 12), (6, 12, 26), 0.6)
    c.shape(PANEL_BOX, rounded(PANEL_BOX, 10), (6, 12, 26), 0.7)
    draw_text(c, font, "スロットの再生順", 600, 140, 16, DIM_INK)
    for box, label in BUTTONS:
        control(c, font, box, label, lit)
    return c


def selector(lit_column):
    c = Canvas(20, 46 * LISTS)
    c.fill_rows(lambda y: (18, 30, 58))
    for i in range(LISTS):
        box = (1, 46 * i + 2, 19, 46 * i + 44)
        (lit_box if lit_column else plain_box)(c, box, 4)
    return c


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="TrueType font for the labels")
    args = parser.parse_args()
    if not os.path.exists(args.font):
        sys.exit(f"{args.font} not found: install fonts-ipafont-gothic or pass --font")
    font = Font(args.font)
    save(menu(font, lit=False), "vk_gra", "ss_kaiso")
    save(menu(font, lit=True), "vk_gra", "ss_kaiso2")
    # The selector: the plain column and the lit one side by side.
    rows = [a + b for a, b in zip(selector(False).rgb_rows(), selector(True).rgb_rows())]
    write_png(os.path.join(SOURCE, "vk_gra", "ss_kaiso_p.png"), rows, 40, 46 * LISTS)

if __name__ == "__main__":
    main()
