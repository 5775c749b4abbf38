#!/usr/bin/env python3
"""Draws the background of the demo's end roll (CC0, see ../LICENSE).

The credits rise in a dark column on the screen's right (x 544 ... 799); the
left 544 columns show this picture: the cape at night seen from the sea,
the lighthouse still lit and its beam sweeping towards the open sea, fading
to black where the column begins. Standard library only; it reuses the
shapes of draw_pictures.py.

    python3 games/demo/tools/draw_end_roll.py

The output is deterministic and committed.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures as dp  # noqa: E402

COLUMN_X = 544  # where the credits column starts


def draw_end_roll():
    rng = random.Random(71)
    c = dp.Canvas(dp.W, dp.H)
    horizon = 400
    dp.sky(c, [(0.0, (2, 3, 14)), (0.7, (10, 18, 48)), (1.0, (26, 40, 80))], horizon)
    dp.stars(c, rng, 220, horizon - 10)
    dp.sea(c, horizon, (16, 28, 60), (2, 4, 14), rng, glint=(200, 200, 170), glint_x=150)
    dp.cliff(c, [(-20, dp.H), (-20, 430), (60, 404), (170, 398), (260, 420), (330, 470), (380, dp.H)],
             (5, 6, 16), top_light=(50, 60, 100))
    dp.lighthouse(c, 150, 402, 240, (66, 70, 92), (88, 40, 50), (255, 236, 160),
                  beam=(-0.25, 0.09, 620))
    # Towards the credits the picture sinks into the column's black.
    for x in range(COLUMN_X - 160, dp.W):
        k = dp.clamp01((x - (COLUMN_X - 160)) / 160.0)
        k = k * k * (3 - 2 * k)
        for y in range(dp.H):
            i = y * dp.W + x
            c.r[i] *= 1.0 - k
            c.g[i] *= 1.0 - k
            c.b[i] *= 1.0 - k
    return c


def main():
    dp.save(draw_end_roll(), "vk_gra", "a_endroll")


if __name__ == "__main__":
    main()
