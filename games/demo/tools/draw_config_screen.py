#!/usr/bin/env python3
"""Draws the demo's in-game configuration screen (CC0, see ../LICENSE).

Three pictures go into games/demo/source/vk_gra:
  c_config      the screen as it stands (every button dark)
  c_config_lit  the same screen with every button lit; the engine copies the
                lit button of each current choice, and of the button under
                the pointer, from it
  c_knob        the volume knob, picture in the left half, mask in the right

The labels are drawn from a TrueType font (IPA Gothic by default) by the small
outline rasterizer below, so the script needs nothing beyond the standard
library. The area rectangles must match the CFG_ keys of _config.txt.

    python3 games/demo/tools/draw_config_screen.py [--font FILE.ttf]

The generated files are committed, so building the demo needs no Python.
"""

import argparse
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_pictures import (W, H, Canvas, SOURCE, box_of, capsule, circle, clamp01, mix, ramp,  # noqa: E402
                           save, save_side_by_side, soft_ellipse)

DEFAULT_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

# Areas as (left, top, right, bottom), right and bottom exclusive; _config.txt
# gives the engine the same numbers.
CHOICES = [  # (label, (left button, its text), (right button, its text))
    ("画面モード", ((300, 120, 450, 160), "ウィンドウ"), ((470, 120, 620, 160), "全画面")),
    ("画面効果", ((300, 180, 450, 220), "通常"), ((470, 180, 620, 220), "高速")),
    ("文字表示", ((300, 240, 450, 280), "一字ずつ"), ((470, 240, 620, 280), "一度に")),
    ("未読の文章で", ((300, 300, 450, 340), "止まる"), ((470, 300, 620, 340), "止まらない")),
]
VOL_BAR = (320, 28)
VOL_ROWS = [("全体音量", (300, 370)), ("ボイス", (300, 410)), ("効果音", (300, 450)), ("ＢＧＭ", (300, 490))]
KNOB_HALF = 24
BUTTONS = [
    ((640, 410, 760, 438), "試聴"),        # CFG_VOL_CVTEST
    ((640, 490, 760, 518), "標準に戻す"),  # CFG_VOL_DEFAULT
    ((420, 540, 590, 580), "詳細設定…"),   # CFG_CLOSE: the dialog
    ((610, 540, 760, 580), "戻る"),        # CFG_DETAIL: back to the game
]

INK = (222, 230, 240)
DIM_INK = (150, 165, 185)
LAMP = (255, 206, 120)
DARK_INK = (40, 32, 20)


# ------------------------------------------------------- TrueType outlines ---

class Font:
    """The glyph outlines of a TrueType font: cmap format 4, glyf and loca."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = data = f.read()
        count = struct.unpack_from(">H", data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", data, head + 50)[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascent = struct.unpack_from(">h", data, hhea + 4)[0]
        self.metrics = struct.unpack_from(">H", data, hhea + 34)[0]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        data = self.data
        base = self.tables["cmap"][0]
        n = struct.unpack_from(">H", data, base + 2)[0]
        for i in range(n):
            platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
            sub = base + offset
            if platform == 3 and encoding == 1 and struct.unpack_from(">H", data, sub)[0] == 4:
                return self._format4(sub)
        sys.exit("the font has no Unicode (3, 1) format 4 character map")

    def _format4(self, sub):
        data = self.data
        segs = struct.unpack_from(">H", data, sub + 6)[0] // 2
        ends = struct.unpack_from(f">{segs}H", data, sub + 14)
        starts = struct.unpack_from(f">{segs}H", data, sub + 16 + 2 * segs)
        deltas = struct.unpack_from(f">{segs}h", data, sub + 16 + 4 * segs)
        range_at = sub + 16 + 6 * segs
        ranges = struct.unpack_from(f">{segs}H", data, range_at)
        table = {}
        for s in range(segs):
            for code in range(starts[s], ends[s] + 1):
                if code == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    gid = (code + deltas[s]) & 0xFFFF
                else:
                    at = range_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                    gid = struct.unpack_from(">H", data, at)[0]
                    if gid:
                        gid = (gid + deltas[s]) & 0xFFFF
                table[code] = gid
        return table

    def advance(self, gid):
        hmtx = self.tables["hmtx"][0]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(gid, self.metrics - 1))[0]

    def _glyph_range(self, gid):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack_from(">II", self.data, loca + 4 * gid)
        else:
            a, b = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * gid))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, gid):
        """Contours of (x, y, on_curve) points in font units."""
        data = self.data
        at, length = self._glyph_range(gid)
        if length == 0:
            return []
        n = struct.unpack_from(">h", data, at)[0]
        if n < 0:
            return self._composite(at + 10)
        ends = struct.unpack_from(f">{n}H", data, at + 10)
        count = ends[-1] + 1 if n else 0
        p = at + 10 + 2 * n
        p += 2 + struct.unpack_from(">H", data, p)[0]
        flags = []
        while len(flags) < count:
            f = data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * data[p])
                p += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            v, out = 0, []
            for f in flags[:count]:
                if f & short:
                    d = data[p]
                    p += 1
                    v += d if f & same else -d
                elif not f & same:
                    v += struct.unpack_from(">h", data, p)[0]
                    p += 2
                out.append(v)
            coords.append(out)
        points = [(x, y, f & 1) for x, y, f in zip(coords[0], coords[1], flags)]
        out, start = [], 0
        for end in ends:
            out.append(points[start:end + 1])
            start = end + 1
        return out

    def _composite(self, p):
        data = self.data
        out = []
        while True:
            flags, gid = struct.unpack_from(">HH", data, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", data, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", data, p)
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack_from(">h", data, p)[0] / 16384.0
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384.0 for v in struct.unpack_from(">hh", data, p))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384.0 for v in struct.unpack_from(">hhhh", data, p))
                p += 8
            for contour in self.contours(gid):
                out.append([(x * a + y * c + dx, x * b + y * d + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                return out


def flatten(contour, steps=6):
    """A closed quadratic contour as a polygon (implied on-curve points between two off-curve ones)."""
    pts = list(contour)
    if not pts:
        return []
    if not pts[0][2]:
        last = pts[-1]
        start = last if last[2] else ((last[0] + pts[0][0]) / 2, (last[1] + pts[0][1]) / 2, 1)
        pts = [start] + pts
    out = [(pts[0][0], pts[0][1])]
    cur, ctrl = (pts[0][0], pts[0][1]), None
    for x, y, on in pts[1:] + [pts[0]]:
        if on:
            if ctrl is None:
                out.append((x, y))
            else:
                for i in range(1, steps + 1):
                    t = i / steps
                    out.append(((1 - t) ** 2 * cur[0] + 2 * (1 - t) * t * ctrl[0] + t * t * x,
                                (1 - t) ** 2 * cur[1] + 2 * (1 - t) * t * ctrl[1] + t * t * y))
            cur, ctrl = (x, y), None
        else:
            if ctrl is not None:
                mx, my = (ctrl[0] + x) / 2, (ctrl[1] + y) / 2
                for i in range(1, steps + 1):
                    t = i / steps
                    out.append(((1 - t) ** 2 * cur[0] + 2 * (1 - t) * t * ctrl[0] + t * t * mx,
                                (1 - t) ** 2 * cur[1] + 2 * (1 - t) * t * ctrl[1] + t * t * my))
                cur = (mx, my)
            ctrl = (x, y)
    return out


def text_coverage(font, text, size, sub=4):
    """Coverage rows (0..1) of a line of text; returns (width, height, rows, baseline)."""
    scale = size / font.units
    gids = [font.cmap.get(ord(ch), 0) for ch in text]
    width = int(math.ceil(sum(font.advance(g) for g in gids) * scale)) + 2
    height = int(math.ceil(size * 1.25)) + 2
    baseline = font.ascent * scale * 0.88 + 1
    edges = []
    pen = 1.0
    for g in gids:
        for contour in font.contours(g):
            poly = [(pen + x * scale, baseline - y * scale) for x, y in flatten(contour)]
            edges.extend(zip(poly, poly[1:] + poly[:1]))
        pen += font.advance(g) * scale
    cover = [[0.0] * width for _ in range(height)]
    for sy in range(height * sub):
        y = (sy + 0.5) / sub
        crossings = []
        for (ax, ay), (bx, by) in edges:
            if (ay <= y) != (by <= y):
                crossings.append((ax + (y - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
        crossings.sort()
        wind, row = 0, cover[sy // sub]
        for (x0, d), (x1, _) in zip(crossings, crossings[1:]):
            wind += d
            if wind == 0 or x1 <= x0:
                continue
            for px in range(max(0, int(x0)), min(width, int(math.ceil(x1)))):
                row[px] += (min(x1, px + 1) - max(x0, px)) / sub
    return width, height, cover, baseline


def draw_text(c, font, text, x, y, size, colour, centre=False):
    """Text with its top-left at (x, y), or centred on x."""
    w, h, cover, _ = text_coverage(font, text, size)
    if centre:
        x -= w / 2
    x, y = int(round(x)), int(round(y))
    for row in range(h):
        for col in range(w):
            k = clamp01(cover[row][col])
            px, py = x + col, y + row
            if k > 0 and 0 <= px < c.w and 0 <= py < c.h:
                c.put(py * c.w + px, colour, k)


# ------------------------------------------------------------- pictures ---

def rounded(box, r):
    x0, y0, x1, y1 = box
    return capsule_box(x0, y0, x1, y1, r)


def capsule_box(x0, y0, x1, y1, r):
    def f(x, y):
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return clamp01(0.5 - (math.hypot(dx, dy) - r))
    return f


def button(c, font, box, label, lit):
    x0, y0, x1, y1 = box
    inner = (x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    if lit:
        c.shape(box_of([(x0, y0), (x1, y1)], 8), soft_ellipse((x0 + x1) / 2, (y0 + y1) / 2,
                                                                (x1 - x0) / 2 + 10, (y1 - y0) / 2 + 10, 0.5),
                LAMP, 0.25)
        c.shape(box, rounded(inner, 8), lambda x, y: mix(LAMP, (255, 236, 190), clamp01((y1 - y) / (y1 - y0))))
        ink = DARK_INK
    else:
        c.shape(box, rounded(inner, 8), (22, 34, 58), 0.9)
        c.shape(box, rounded(inner, 8), (90, 110, 140), 0.35)
        c.shape(box, rounded((x0 + 3, y0 + 3, x1 - 3, y1 - 3), 6), (18, 28, 48), 0.95)
        ink = DIM_INK
    size = min(22, (y1 - y0) - 12)
    draw_text(c, font, label, (x0 + x1) / 2, (y0 + y1) / 2 - size * 0.45, size, ink, centre=True)


def screen(font, lit):
    c = Canvas(W, H)
    c.fill_rows(lambda y: ramp([(0.0, (12, 20, 42)), (0.6, (20, 34, 64)), (1.0, (30, 44, 70))], y / H))
    # The lamp of the lighthouse, far off in the top-right corner.
    c.shape((600, 0, 800, 140), soft_ellipse(720, 50, 110, 70), (255, 220, 150), 0.18)
    c.shape((700, 30, 740, 70), circle(720, 50, 8), (255, 230, 170), 0.9)
    # The panel behind the controls.
    c.shape((30, 90, 780, 596), rounded((40, 100, 770, 590), 16), (8, 14, 30), 0.55)
    draw_text(c, font, "設定", 60, 30, 40, INK)
    draw_text(c, font, "クリックで切り替え／つまみはドラッグ", 170, 48, 18, DIM_INK)
    for label, (left, left_text), (right, right_text) in CHOICES:
        draw_text(c, font, label, 80, left[1] + 8, 22, INK)
        button(c, font, left, left_text, lit)
        button(c, font, right, right_text, lit)
    bw, bh = VOL_BAR
    for label, (x, y) in VOL_ROWS:
        draw_text(c, font, label, 80, y + 2, 22, INK)
        track = (x + 6, y + bh / 2 - 3, x + bw - 6, y + bh / 2 + 3)
        c.shape(box_of([(x, y), (x + bw, y + bh)]), rounded(track, 3), (70, 90, 120))
        for i in range(11):
            tx = x + KNOB_HALF / 2 + (bw - KNOB_HALF) * i / 10
            c.shape((tx - 2, y + bh - 6, tx + 2, y + bh), rounded((tx - 1, y + bh - 5, tx + 1, y + bh - 1), 1),
                    (110, 130, 160))
    for box, label in BUTTONS:
        button(c, font, box, label, lit)
    return c


def knob():
    c = Canvas(KNOB_HALF, VOL_BAR[1], alpha=True)
    w, h = KNOB_HALF, VOL_BAR[1]
    c.shape((0, 0, w, h), rounded((3, 2, w - 3, h - 2), 6),
            lambda x, y: mix((255, 236, 190), (220, 150, 60), clamp01(y / h)))
    c.shape((0, 0, w, h), rounded((w / 2 - 2, 6, w / 2 + 2, h - 6), 2), (120, 70, 20), 0.8)
    return c


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="TrueType font for the labels")
    args = parser.parse_args()
    if not os.path.exists(args.font):
        sys.exit(f"{args.font} not found: install fonts-ipafont-gothic or pass --font")
    font = Font(args.font)
    save(screen(font, lit=False), "vk_gra", "c_config")
    save(screen(font, lit=True), "vk_gra", "c_config_lit")
    save_side_by_side(knob(), "vk_gra", "c_knob")


if __name__ == "__main__":
    main()
