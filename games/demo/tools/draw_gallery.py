#!/usr/bin/env python3
"""Draws the pictures of the demo's gallery (CC0, see ../LICENSE).

The gallery's pages are made from the demo's own backgrounds: each page
picture comes in two versions, a plain one and a lit one (thumbnails bright,
buttons gold), and the viewer shows the lit one under the pointer. Also the
plate over locked entries and the digit sheet of the percentage. Standard
library only, apart from `vsktool pic decode`, which turns the storm JPEG
into a PNG to make its thumbnail (pass --vsktool PATH, default build/vsktool).

    python3 games/demo/tools/draw_gallery.py [--vsktool PATH]

The layout must match games/demo/source/vk_data/view.txt. The output is
deterministic; the generated files are committed.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "source"))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
GRA = os.path.join(SOURCE, "vk_gra")

W, H = 800, 600
THUMB_W, THUMB_H = 200, 150
GOLD = (240, 200, 90)
GREY = (150, 160, 180)
INK = (20, 28, 52)

# Layout (view.txt says the same in its own words).
PICTURE_SLOTS = [(60, 110), (300, 110), (540, 110)]
SCENE_SLOTS = [(60, 110), (300, 110), (540, 110)]
MUSIC_SLOTS = [(180, 150), (420, 150)]
PREV = (40, 510, 120, 570)
NEXT = (140, 510, 220, 570)
MODES = [(300, 510, 380, 570), (400, 510, 480, 570), (500, 510, 580, 570)]
EXIT = (690, 510, 770, 570)
PAGES = [(60, 40, 100, 80), (110, 40, 150, 80)]
PER_POS = (620, 40)
DIGIT_W, DIGIT_H = 24, 32
CAPTION = (150, 400, 650, 450)


# ------------------------------------------------------------ png files ---

def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(img.px[y * img.w * 3:(y + 1) * img.w * 3]) for y in range(img.h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)
    print("wrote", os.path.relpath(path, REPO))


def read_png(path):
    """8-bit RGB, not interlaced: what the demo's tools write."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                sys.exit(f"{path}: only 8-bit RGB PNG files are read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * 3
    img = Image(w, h)
    prev = bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        img.px[y * stride:(y + 1) * stride] = line
        prev = line
    return img


# ---------------------------------------------------------------- images ---

class Image:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour) * (w * h))

    def get(self, x, y):
        i = (y * self.w + x) * 3
        return self.px[i], self.px[i + 1], self.px[i + 2]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            i = (y * self.w + max(0, x0)) * 3
            n = min(self.w, x1) - max(0, x0)
            if n > 0:
                self.px[i:i + 3 * n] = bytes(c) * n

    def frame(self, x0, y0, x1, y1, c, t=2):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def blit(self, src, x, y, factor=1.0):
        for row in range(src.h):
            for col in range(src.w):
                r, g, b = src.get(col, row)
                self.set(x + col, y + row, (int(r * factor), int(g * factor), int(b * factor)))

    def polygon(self, points, c):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                if inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def scaled(src, w, h):
    """Box-filtered reduction to w x h."""
    out = Image(w, h)
    for y in range(h):
        y0, y1 = y * src.h // h, max(y * src.h // h + 1, (y + 1) * src.h // h)
        for x in range(w):
            x0, x1 = x * src.w // w, max(x * src.w // w + 1, (x + 1) * src.w // w)
            sr = sg = sb = 0
            for yy in range(y0, y1, 2):
                for xx in range(x0, x1, 2):
                    r, g, b = src.get(xx, yy)
                    sr, sg, sb = sr + r, sg + g, sb + b
            n = len(range(y0, y1, 2)) * len(range(x0, x1, 2))
            out.set(x, y, (sr // n, sg // n, sb // n))
    return out


# --------------------------------------------------------------- symbols ---

SEGMENTS = {  # a b c d e f g, clockwise from the top, g in the middle
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc",
    5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def digit(img, x, y, w, h, d, c, t=4):
    """A seven-segment digit in the box (x, y, w, h)."""
    m = h // 2
    bars = {
        "a": (x + t, y, x + w - t, y + t), "d": (x + t, y + h - t, x + w - t, y + h),
        "g": (x + t, y + m - t // 2, x + w - t, y + m + (t + 1) // 2),
        "f": (x, y + t, x + t, y + m), "b": (x + w - t, y + t, x + w, y + m),
        "e": (x, y + m, x + t, y + h - t), "c": (x + w - t, y + m, x + w, y + h - t),
    }
    for s in SEGMENTS[d]:
        img.rect(*bars[s], c)


def triangle(img, box, c, right=True):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    s = (y1 - y0) * 0.3
    if right:
        img.polygon([(cx - s, cy - s), (cx + s, cy), (cx - s, cy + s)], c)
    else:
        img.polygon([(cx + s, cy - s), (cx - s, cy), (cx + s, cy + s)], c)


def cross(img, box, c):
    x0, y0, x1, y1 = box
    cx, cy, s, t = (x0 + x1) / 2, (y0 + y1) / 2, 14, 3.5
    img.polygon([(cx - s, cy - s + t), (cx - s + t, cy - s), (cx + s, cy + s - t), (cx + s - t, cy + s)], c)
    img.polygon([(cx + s - t, cy - s), (cx + s, cy - s + t), (cx - s + t, cy + s), (cx - s, cy + s - t)], c)


def note(img, cx, cy, c, size=1.0):
    img.disc(cx - 6 * size, cy + 10 * size, 7 * size, c)
    img.rect(int(cx), int(cy - 18 * size), int(cx + 3 * size), int(cy + 10 * size), c)
    img.polygon([(cx, cy - 18 * size), (cx + 12 * size, cy - 10 * size), (cx + 12 * size, cy - 4 * size),
                 (cx + 3 * size, cy - 11 * size)], c)


def mode_icon(img, n, box, c):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    if n == 1:  # a framed landscape
        img.frame(cx - 20, cy - 15, cx + 20, cy + 15, c, 3)
        img.polygon([(cx - 16, cy + 12), (cx - 4, cy - 6), (cx + 6, cy + 6), (cx + 10, cy + 1), (cx + 17, cy + 12)], c)
    elif n == 2:  # a film strip
        img.frame(cx - 22, cy - 14, cx + 22, cy + 14, c, 3)
        for k in range(5):
            img.rect(cx - 18 + 8 * k, cy - 10, cx - 14 + 8 * k, cy - 6, c)
            img.rect(cx - 18 + 8 * k, cy + 6, cx - 14 + 8 * k, cy + 10, c)
    else:
        note(img, cx, cy, c)


def percent(img, x, y, c):
    img.disc(x + 5, y + 7, 5, c)
    img.disc(x + 17, y + 25, 5, c)
    img.polygon([(x + 16, y), (x + 21, y), (x + 6, y + 32), (x + 1, y + 32)], c)


# ----------------------------------------------------------------- pages ---

def backdrop():
    img = Image(W, H)
    for y in range(H):
        t = y / H
        img.rect(0, y, W, y + 1, (int(14 + 20 * t), int(20 + 24 * t), int(44 + 40 * t)))
    img.rect(0, 490, W, 492, (60, 70, 110))
    return img


def buttons(img, lit, view, pages=0):
    c = GOLD if lit else GREY
    if view == 3:
        triangle(img, NEXT, c)  # play
        x0, y0, x1, y1 = PREV  # stop
        img.rect((x0 + x1) // 2 - 12, (y0 + y1) // 2 - 12, (x0 + x1) // 2 + 12, (y0 + y1) // 2 + 12, c)
    elif pages > 1:
        triangle(img, PREV, c, right=False)
        triangle(img, NEXT, c)
    for n, box in enumerate(MODES, start=1):
        # The open view's own button stays plain: it does not respond.
        mode_icon(img, n, box, c if n != view else (70, 80, 110))
    cross(img, EXIT, c)
    for n in range(pages if pages > 1 else 0):
        x0, y0, x1, y1 = PAGES[n]
        img.frame(x0, y0, x1, y1, c)
        digit(img, x0 + 12, y0 + 8, 16, 24, n + 1, c, 3)


def thumbnail_frame(img, x, y, lit):
    img.frame(x - 4, y - 4, x + THUMB_W + 4, y + THUMB_H + 4, GOLD if lit else (70, 80, 110), 3)


def picture_pages(thumbs):
    pages = [[thumbs["A_DUSK"], thumbs["A_STORM"], thumbs["A_MORNING"]], [thumbs["TOWER_TALL"]]]
    for n, page in enumerate(pages, start=1):
        for lit in (False, True):
            img = backdrop()
            for (x, y), thumb in zip(PICTURE_SLOTS, page):
                img.blit(thumb, x, y, 1.0 if lit else 0.7)
                thumbnail_frame(img, x, y, lit)
            buttons(img, lit, 1, len(pages))
            percent(img, PER_POS[0] + 3 * DIGIT_W + 4, PER_POS[1], (200, 210, 230))
            write_png(os.path.join(GRA, f"g_pic{n}{'l' if lit else ''}.png"), img)


def film(img, x, y, c):
    for k in range(12):
        img.rect(x + 6 + 16 * k, y + 4, x + 14 + 16 * k, y + 10, c)
        img.rect(x + 6 + 16 * k, y + THUMB_H - 10, x + 14 + 16 * k, y + THUMB_H - 4, c)


def scene_page(thumbs):
    scenes = [thumbs["A_DUSK"], thumbs["A_NIGHT"], thumbs["A_NIGHT2"]]
    for lit in (False, True):
        img = backdrop()
        img.rect(CAPTION[0], CAPTION[1], CAPTION[2], CAPTION[3], (10, 14, 30))
        img.frame(*CAPTION, (60, 70, 110), 2)
        for (x, y), thumb in zip(SCENE_SLOTS, scenes):
            img.blit(thumb, x, y, 1.0 if lit else 0.7)
            film(img, x, y, (20, 20, 24))
            thumbnail_frame(img, x, y, lit)
        buttons(img, lit, 2)
        write_png(os.path.join(GRA, f"g_scn{'l' if lit else ''}.png"), img)


def music_page():
    for lit in (False, True):
        img = backdrop()
        for n, (x, y) in enumerate(MUSIC_SLOTS, start=1):
            img.rect(x, y, x + THUMB_W, y + THUMB_H, (40, 50, 90) if lit else (28, 34, 64))
            thumbnail_frame(img, x, y, lit)
            note(img, x + 70, y + 75, GOLD if lit else GREY, 2.0)
            digit(img, x + 130, y + 50, 28, 50, n, GOLD if lit else GREY, 5)
        buttons(img, lit, 3)
        write_png(os.path.join(GRA, f"g_mus{'l' if lit else ''}.png"), img)


def lock_plate():
    """Left half: a padlock on grey; right half: its mask (opaque)."""
    img = Image(2 * THUMB_W, THUMB_H)
    plate = Image(THUMB_W, THUMB_H, (36, 40, 56))
    cx, cy = THUMB_W // 2, THUMB_H // 2
    for r, c in ((26, (120, 125, 140)), (18, (36, 40, 56))):
        plate.disc(cx, cy - 14, r, c)
    plate.rect(cx - 30, cy - 14, cx + 30, cy + 34, (150, 155, 170))
    plate.disc(cx, cy + 6, 6, (36, 40, 56))
    plate.rect(cx - 2, cy + 6, cx + 2, cy + 22, (36, 40, 56))
    img.blit(plate, 0, 0)
    img.rect(THUMB_W, 0, 2 * THUMB_W, THUMB_H, (255, 255, 255))
    write_png(os.path.join(GRA, "g_lock.png"), img)


def digit_sheet():
    """Digits 0 (top) to 9, each band its image on the left and its mask on the right."""
    img = Image(2 * DIGIT_W, 10 * DIGIT_H)
    for d in range(10):
        digit(img, 3, d * DIGIT_H + 2, DIGIT_W - 8, DIGIT_H - 4, d, (200, 210, 230))
        digit(img, DIGIT_W + 3, d * DIGIT_H + 2, DIGIT_W - 8, DIGIT_H - 4, d, (255, 255, 255))
    write_png(os.path.join(GRA, "g_digits.png"), img)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vsktool", default=os.path.join(REPO, "build", "vsktool"),
                        help="vsktool executable that decodes the storm JPEG")
    args = parser.parse_args()
    if not os.access(args.vsktool, os.X_OK):
        sys.exit(f"{args.vsktool} not found: build vsktool first or pass --vsktool")

    thumbs = {}
    for name in ("a_dusk", "a_night", "a_morning"):
        thumbs[name.upper()] = scaled(read_png(os.path.join(GRA, name + ".png")), THUMB_W, THUMB_H)
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "a_storm.png")
        subprocess.run([args.vsktool, "pic", "decode", os.path.join(SOURCE, "vk_gjp", "a_storm.jpg"), png],
                       check=True)
        thumbs["A_STORM"] = scaled(read_png(png), THUMB_W, THUMB_H)
    tower = scaled(read_png(os.path.join(GRA, "TOWER_TALL.png")), 100, THUMB_H)
    tall = Image(THUMB_W, THUMB_H, (10, 14, 30))
    tall.blit(tower, 50, 0)
    thumbs["TOWER_TALL"] = tall
    # The watch scene: the night, seen darker.
    night2 = Image(THUMB_W, THUMB_H)
    night2.blit(thumbs["A_NIGHT"], 0, 0, 0.55)
    thumbs["A_NIGHT2"] = night2

    picture_pages(thumbs)
    scene_page(thumbs)
    music_page()
    lock_plate()
    digit_sheet()


if __name__ == "__main__":
    main()
