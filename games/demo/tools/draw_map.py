#!/usr/bin/env python3
"""Draws the demo's island map and writes its definition (CC0, see ../LICENSE).

Into games/demo/source/vk_gra:
  map1       the island, its three places, the gauge troughs and the way back
  map2       the same with every place and the way back lit and both gauges full
  map_ball   the dot of a route travelled (picture | mask)
  map_arw    16 arrows stacked downwards, arrow d pointing d x 22.5 degrees
             clockwise from north (pictures | masks)
  map_flag   12 frames of a waving flag side by side, their masks below
  map_num    the digits 0-9 stacked downwards (pictures | masks)
  mn_tower, mn_post, mn_port   the name of each place, shown while pointed at
Into games/demo/source/vk_data:
  mapctrl.txt  the places and the routes, whose points follow the roads drawn
               on the map, and the places' names in words

    python3 games/demo/tools/draw_map.py [--font FILE.ttf]

The generated files are committed, so building the demo needs no Python.
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (W, H, Canvas, SOURCE, any_polygon, box_of, circle, clamp01, ellipse,  # noqa: E402
                           mix, polygon, ramp, save, save_over_under, save_side_by_side, stroke)
from draw_config_screen import DEFAULT_FONT, Font, draw_text, rounded  # noqa: E402

INK = (240, 232, 210)
DIM = (160, 150, 130)
LAMP = (255, 206, 120)

# Places: number, rectangle (x1, y1, x2, y2; the flag stands at x1, y1),
# script of the first visit, name picture, name, exits ("R": the route
# backwards; a condition in brackets).
PLACES = [
    (1, (150, 300, 250, 420), "", "MN_TOWER", "灯台", ["1", "2(F902=1)"]),
    (2, (340, 150, 460, 250), "ISLE_POST", "MN_POST", "郵便局", ["3", "R1"]),
    (3, (540, 300, 660, 400), "ISLE_PORT", "MN_PORT", "港", ["R2", "R3"]),
]
# Routes: number, end A, end B, the road from A to B.
ROUTES = [
    (1, 1, 2, [(232, 330), (262, 286), (300, 250), (338, 226)]),
    (2, 1, 3, [(250, 392), (320, 402), (400, 396), (470, 376), (536, 352)]),
    (3, 2, 3, [(462, 222), (500, 242), (530, 270), (556, 298)]),
]
GAUGES = [(70, 6), (70, 41)]
GAUGE_W, GAUGE_H = 160, 28
RETURN = (10, 535, 170, 595)
DOT_W, DOT_H = 16, 12
FLAG_W, FLAG_H, FLAG_FRAMES = 48, 82, 12
DIGIT = 24
NAME_W, NAME_H = 155, 70


def road_points(road, step=26.0):
    """Points every `step` pixels along the road, each with the direction of
    the road there (0 north, clockwise in sixteenths)."""
    points = []
    carry = 0.0
    for (ax, ay), (bx, by) in zip(road, road[1:]):
        length = math.hypot(bx - ax, by - ay)
        d = (round(math.degrees(math.atan2(bx - ax, ay - by)) / 22.5)) % 16
        t = carry
        while t < length:
            x, y = ax + (bx - ax) * t / length, ay + (by - ay) * t / length
            points.append((int(round(x - DOT_W / 2)), int(round(y - DOT_H / 2)), d))
            t += step
        carry = t - length
    return points[:20]


# ------------------------------------------------------------------ map ---

def island(c, lit):
    rng = random.Random(7)
    c.fill_rows(lambda y: ramp([(0.0, (18, 52, 96)), (1.0, (30, 86, 128))], y / H))
    for _ in range(160):  # glints on the sea
        x, y = rng.uniform(0, W), rng.uniform(80, H)
        stroke(c, [(x, y), (x + rng.uniform(6, 14), y)], 0.6, (120, 170, 210), 0.4)
    shore = [(90, 330), (140, 210), (260, 130), (420, 100), (560, 140), (700, 230), (720, 360),
             (640, 450), (470, 470), (300, 480), (150, 450)]
    c.shape(box_of(shore, 14), any_polygon([(x, y) for x, y in shore]), (214, 198, 150))
    inner = [(x * 0.94 + 405 * 0.06, y * 0.94 + 300 * 0.06) for x, y in shore]
    c.shape(box_of(inner, 4), any_polygon(inner), (92, 140, 84))
    for _ in range(40):  # trees
        x, y = rng.uniform(280, 620), rng.uniform(140, 300)
        if 330 < x < 470 and 140 < y < 260:
            continue
        c.shape((x - 8, y - 8, x + 8, y + 8), circle(x, y, 6), (56, 100, 60), 0.9)
    for _, _, _, road in ROUTES:
        stroke(c, road, 3.2, (176, 150, 104), 0.9)
    # The lighthouse on its cape.
    c.shape((185, 318, 215, 400), polygon([(192, 398), (196, 324), (204, 324), (208, 398)]), (236, 236, 228))
    c.shape((185, 340, 215, 352), polygon([(193, 342), (207, 342), (207, 350), (193, 350)]), (190, 60, 50))
    c.shape((190, 310, 210, 328), circle(200, 318, 6), LAMP if lit else (200, 170, 100))
    # The post office: a red roof over a white house.
    c.shape((390, 170, 458, 200), polygon([(390, 200), (424, 172), (458, 200)]), (180, 58, 48))
    c.shape((396, 198, 452, 236), polygon([(398, 200), (450, 200), (450, 236), (398, 236)]), (232, 226, 210))
    c.shape((416, 214, 432, 236), polygon([(416, 214), (432, 214), (432, 236), (416, 236)]), (110, 80, 60))
    # The harbour: a pier and two boats.
    c.shape((560, 330, 650, 346), polygon([(560, 332), (648, 332), (648, 344), (560, 344)]), (130, 100, 70))
    for bx, by in ((590, 366), (630, 382)):
        c.shape((bx - 20, by - 10, bx + 20, by + 10),
                polygon([(bx - 18, by - 4), (bx + 18, by - 4), (bx + 12, by + 6), (bx - 12, by + 6)]),
                (236, 230, 214))
        stroke(c, [(bx, by - 4), (bx, by - 20)], 1.0, (90, 70, 50))


def place_glow(c, box):
    x0, y0, x1, y1 = box
    c.shape((x0, y0, x1, y1), rounded((x0 + 2, y0 + 2, x1 - 2, y1 - 2), 12), LAMP, 0.28)
    c.shape((x0, y0, x1, y1), lambda x, y: 1.0 if (x < x0 + 3 or x > x1 - 3 or y < y0 + 3 or y > y1 - 3) else 0.0,
            LAMP, 0.9)


def panel(c, font, lit):
    c.shape((0, 0, 560, 80), rounded((2, 2, 556, 76), 10), (10, 18, 34), 0.78)
    # A drop of lamp oil and a footprint before the two gauges.
    c.shape((20, 6, 52, 36), union_drop(36, 20), LAMP)
    for dx, dy in ((28, 50), (42, 62)):
        c.shape((dx - 6, dy - 8, dx + 6, dy + 8), ellipse(dx, dy, 4.5, 7), INK)
    for gx, gy in GAUGES:
        c.shape((gx, gy, gx + GAUGE_W, gy + GAUGE_H), rounded((gx, gy, gx + GAUGE_W, gy + GAUGE_H), 6),
                (30, 40, 60))
        if lit:
            c.shape((gx, gy, gx + GAUGE_W, gy + GAUGE_H), rounded((gx + 2, gy + 2, gx + GAUGE_W - 2, gy + GAUGE_H - 2), 5),
                    lambda x, y, gx=gx: mix((255, 170, 60), (255, 236, 150), clamp01((x - gx) / GAUGE_W)))
    draw_text(c, font, "油", 250, 8, 24, INK)
    draw_text(c, font, "歩", 250, 43, 24, INK)
    x0, y0, x1, y1 = RETURN
    c.shape((x0, y0, x1, y1), rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), 12),
            LAMP if lit else (16, 28, 52), 0.95 if lit else 0.85)
    draw_text(c, font, "灯台へ帰る", (x0 + x1) / 2, y0 + 17, 24, (40, 30, 16) if lit else INK, centre=True)


def union_drop(cx, cy):
    def f(x, y):
        body = ellipse(cx, cy + 4, 9, 10)(x, y)
        tip = polygon([(cx - 8, cy + 1), (cx, cy - 14), (cx + 8, cy + 1)])(x, y)
        return max(body, tip)
    return f


def map_picture(font, lit):
    c = Canvas(W, H)
    island(c, lit)
    for number, box, _, _, name, _ in PLACES:
        if lit:
            place_glow(c, box)
        draw_text(c, font, name, (box[0] + box[2]) / 2 + 14, box[3] - 14, 18, INK if not lit else (255, 240, 200),
                  centre=True)
    panel(c, font, lit)
    return c


# --------------------------------------------------------------- pieces ---

def dot():
    c = Canvas(DOT_W, DOT_H, alpha=True)
    c.shape((0, 0, DOT_W, DOT_H), circle(8, 6, 3.6), (120, 40, 30))
    c.shape((0, 0, DOT_W, DOT_H), circle(7.3, 5.3, 1.4), (230, 150, 120))
    return c


def arrows():
    c = Canvas(DOT_W, DOT_H * 16, alpha=True)
    for d in range(16):
        a = math.radians(d * 22.5)
        cx, cy = 8, d * DOT_H + 6
        ux, uy = math.sin(a), -math.cos(a)  # forward
        px, py = -uy, ux                    # across
        tip = (cx + ux * 5.5, cy + uy * 5.5)
        left = (cx - ux * 4.5 + px * 4.5, cy - uy * 4.5 + py * 4.5)
        right = (cx - ux * 4.5 - px * 4.5, cy - uy * 4.5 - py * 4.5)
        notch = (cx - ux * 1.5, cy - uy * 1.5)
        inside = lambda x, y, top=d * DOT_H: 1.0 if top <= y < top + DOT_H else 0.0
        shape = any_polygon([tip, left, notch, right])
        c.shape(box_of([tip, left, right], 2), lambda x, y, s=shape, i=inside: s(x, y) * i(x, y),
                (255, 214, 96))
    return c


def flags():
    c = Canvas(FLAG_W * FLAG_FRAMES, FLAG_H, alpha=True)
    for f in range(FLAG_FRAMES):
        ox = f * FLAG_W
        inside = lambda x, y, ox=ox: 1.0 if ox <= x < ox + FLAG_W else 0.0
        stroke(c, [(ox + 6, 6), (ox + 6, 78)], 1.3, (230, 226, 214))
        c.shape((ox, 70, ox + 14, 82), ellipse(ox + 6, 78, 5, 2.5), (60, 50, 40), 0.7)
        phase = f * 2 * math.pi / FLAG_FRAMES
        top = [(ox + 7 + t, 8 + 2.5 * math.sin(phase + t / 7)) for t in range(0, 37, 3)]
        bottom = [(x, y + 22) for x, y in reversed(top)]
        shape = any_polygon(top + bottom)
        c.shape(box_of(top + bottom, 2), lambda x, y, s=shape, i=inside: s(x, y) * i(x, y),
                lambda x, y, ox=ox: mix((210, 50, 40), (250, 120, 80), clamp01((x - ox) / FLAG_W)))
    return c


def digits(font):
    c = Canvas(DIGIT, DIGIT * 10, alpha=True)
    for d in range(10):
        draw_text(c, font, str(d), DIGIT / 2, d * DIGIT, 24, (255, 240, 200), centre=True)
    return c


def name_picture(font, name):
    c = Canvas(NAME_W, NAME_H)
    c.fill_rows(lambda y: mix((24, 34, 58), (12, 18, 34), y / NAME_H))
    c.shape((0, 0, NAME_W, NAME_H), lambda x, y: 1.0 if (x < 3 or x > NAME_W - 3 or y < 3 or y > NAME_H - 3) else 0.0,
            LAMP, 0.9)
    draw_text(c, font, name, NAME_W / 2, 16, 34, INK, centre=True)
    return c


def definition():
    lines = [":PLACE"]
    for number, (x1, y1, x2, y2), script, picture, _, exits in PLACES:
        lines.append(",".join([str(number), str(x1), str(y1), str(x2), str(y2), "0", "0", script, picture] + exits))
    lines.append(":ROUTE")
    for number, a, b, road in ROUTES:
        fields = [str(number), str(a), str(b)]
        for x, y, d in road_points(road):
            fields += [str(x), str(y), str(d)]
        lines.append(",".join(fields))
    lines.append(":END")
    # The names in words, for players who hear the map rather than see it.
    lines.append(":NAMES")
    for number, _, _, _, name, _ in PLACES:
        lines.append(f"{number},{name}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="TrueType font for the names and digits")
    args = parser.parse_args()
    font = Font(args.font)

    save(map_picture(font, False), "vk_gra", "map1")
    save(map_picture(font, True), "vk_gra", "map2")
    save_side_by_side(dot(), "vk_gra", "map_ball")
    save_side_by_side(arrows(), "vk_gra", "map_arw")
    save_over_under(flags(), "vk_gra", "map_flag")
    save_side_by_side(digits(font), "vk_gra", "map_num")
    for _, _, _, picture, name, _ in PLACES:
        save(name_picture(font, name), "vk_gra", picture.lower())
    path = os.path.join(SOURCE, "vk_data", "mapctrl.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write(";島の地図 - written by games/demo/tools/draw_map.py: the places, the routes, the names\n")
        out.write(definition())
    print("wrote", os.path.relpath(path, os.path.join(SOURCE, "..", "..", "..")))


if __name__ == "__main__":
    main()
