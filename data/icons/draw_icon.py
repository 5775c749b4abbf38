#!/usr/bin/env python3
"""Draws Veskar's icon: a lighthouse on a night sea, its beam crossing the sky,
over the message window of a visual novel.

Writes veskar.svg and veskar-SIZE.png (16 ... 256 pixels) beside this script.
The shapes are described once and both drawn as SVG and rasterised here
(4 x 4 samples per pixel), with the Python standard library only. The results
are committed; run this script again after changing a shape.
"""

import math
import os
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))

# Shapes on a 256 x 256 canvas, drawn in order: (kind, geometry, colour, opacity).
#   rect: x, y, w, h, corner radius       circle: cx, cy, r
#   poly: [(x, y), ...]
SHAPES = [
    ("rect", (8, 8, 240, 240, 44), (0x16, 0x24, 0x4A), 1.0),  # night sky
    ("rect", (8, 150, 240, 98, 0), (0x0F, 0x3A, 0x5E), 1.0),  # sea (the corners below)
    ("rect", (8, 196, 240, 52, 44), (0x0F, 0x3A, 0x5E), 1.0),
    ("circle", (196, 58, 20), (0xF4, 0xE9, 0xC8), 1.0),  # moon
    ("poly", [(126, 76), (248, 36), (248, 104)], (0xFF, 0xE7, 0x8A), 0.55),  # beam
    ("poly", [(106, 150), (146, 150), (138, 84), (114, 84)], (0xF2, 0xF2, 0xF2), 1.0),  # tower
    ("poly", [(109, 128), (143, 128), (141, 112), (111, 112)], (0xC8, 0x3A, 0x3A), 1.0),  # red band
    ("rect", (110, 66, 32, 20, 4), (0xFF, 0xD8, 0x4D), 1.0),  # lamp room
    ("poly", [(104, 66), (148, 66), (126, 48)], (0xC8, 0x3A, 0x3A), 1.0),  # roof
    ("rect", (28, 166, 200, 62, 14), (0xFF, 0xFF, 0xFF), 0.85),  # message window
    ("rect", (46, 182, 120, 9, 4), (0x26, 0x3A, 0x66), 1.0),  # two lines of text
    ("rect", (46, 202, 84, 9, 4), (0x26, 0x3A, 0x66), 1.0),
    ("poly", [(196, 200), (212, 200), (204, 212)], (0xC8, 0x3A, 0x3A), 1.0),  # click-wait mark
]


def inside(kind, g, x, y):
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rect":
        rx, ry, w, h, r = g
        if not (rx <= x <= rx + w and ry <= y <= ry + h):
            return False
        nx = min(max(x, rx + r), rx + w - r)
        ny = min(max(y, ry + r), ry + h - r)
        return (x - nx) ** 2 + (y - ny) ** 2 <= r * r
    # Polygon: even-odd rule.
    odd = False
    n = len(g)
    for i in range(n):
        (x1, y1), (x2, y2) = g[i], g[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            odd = not odd
    return odd


def rasterise(size):
    samples = 4
    scale = 256.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied colour and alpha
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    r = g = b = a = 0.0
                    for kind, geom, colour, opacity in SHAPES:
                        if inside(kind, geom, x, y):
                            r = colour[0] * opacity + r * (1 - opacity)
                            g = colour[1] * opacity + g * (1 - opacity)
                            b = colour[2] * opacity + b * (1 - opacity)
                            a = opacity + a * (1 - opacity)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                pixel = [round(acc[i] / n / alpha) for i in range(3)]
            else:
                pixel = [0, 0, 0]
            row += bytes(pixel + [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           "  <title>Veskar</title>"]
    for kind, g, colour, opacity in SHAPES:
        fill = "#%02x%02x%02x" % colour
        extra = "" if opacity == 1.0 else ' fill-opacity="%g"' % opacity
        if kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (*g, fill, extra))
        elif kind == "rect":
            x, y, w, h, r = g
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>'
                       % (x, y, w, h, r, fill, extra))
        else:
            points = " ".join("%g,%g" % p for p in g)
            out.append('  <polygon points="%s" fill="%s"%s/>' % (points, fill, extra))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    with open(os.path.join(HERE, "veskar.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    for size in SIZES:
        write_png(os.path.join(HERE, "veskar-%d.png" % size), size, rasterise(size))


if __name__ == "__main__":
    main()
