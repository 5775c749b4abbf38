#!/usr/bin/env python3
"""Draws the demo's choice pictures: the choice bars (normal and lit, narrow
and wide, each picture over its mask) and the harbour click map's parts
picture (the night scene with its three places lit). Standard library only;
the results are committed beside the other pictures."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_pictures as dp  # noqa: E402

# Regions of the harbour map; the script's `map` section repeats them.
MAP_REGIONS = {
    "tower": (650, 90, 750, 400),
    "moon": (110, 50, 230, 150),
    "sea": (100, 360, 320, 420),
}


def choice_bar(width, lit):
    """A rounded bar, 36 pixels high, on a transparent ground."""
    h = 36
    c = dp.Canvas(width, h, alpha=True)
    body = dp.rounded_rect(1, 1, width - 1, h - 1, 14)
    top, bottom = ((255, 214, 120), (196, 120, 40)) if lit else ((40, 70, 130), (12, 28, 70))
    c.shape((0, 0, width, h), body, lambda x, y: dp.mix(top, bottom, y / h), 0.92)
    rim = dp.minus(dp.rounded_rect(1, 1, width - 1, h - 1, 14), dp.rounded_rect(3, 3, width - 3, h - 3, 12))
    c.shape((0, 0, width, h), rim, (255, 250, 220) if lit else (150, 190, 240), 0.95)
    return c


def harbour_map():
    """The night scene with the three places of the harbour map lit up."""
    c = dp.draw_night()
    for x0, y0, x1, y1 in MAP_REGIONS.values():
        glow = dp.rounded_rect(x0, y0, x1, y1, 12)
        c.shape((x0, y0, x1, y1), glow, (255, 220, 120), 0.28)
        rim = dp.minus(dp.rounded_rect(x0, y0, x1, y1, 12), dp.rounded_rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 9))
        c.shape((x0, y0, x1, y1), rim, (255, 236, 170), 0.9)
    return c


def main():
    dp.save_over_under(choice_bar(360, False), "vk_gra", "sys_sw")
    dp.save_over_under(choice_bar(360, True), "vk_gra", "sys_sw2")
    dp.save_over_under(choice_bar(600, False), "vk_gra", "sys_sww")
    dp.save_over_under(choice_bar(600, True), "vk_gra", "sys_sww2")
    dp.save(harbour_map(), "vk_gra", "p_map")


if __name__ == "__main__":
    main()
