#!/usr/bin/env python3
"""Draws the picture strips of the authors' guide: one PNG per transition.

For each transition 0-22 it writes a tiny source tree (two backgrounds and a
wipe pattern), builds it with vsktool, plays it on the headless host and takes
screenshots just before the transition, at a quarter, a half and three
quarters of its length, and after it. The five frames, scaled down, are laid
side by side in docs/transitions/transitionNN.png.

    docs/tools/transition_strips.py [--build BUILD_DIR] [--out OUT_DIR]

Needs only the Python standard library and a built veskar and vsktool.
"""

import argparse
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 800, 600
SCALE = 5  # thumbnails of 160 x 120
GAP = 4
GAP_COLOUR = (255, 255, 255)

# The frame loop turns every 20 ms of virtual time. The transition starts on
# the pass after thirteen: the first, one each for wipeset and the first gra,
# and ten for the 300 ms sleep.
PASS_MS = 20
START_MS = 13 * PASS_MS

# The speed row the engine uses while S016 is 0: step, period, frame time.
STEP, PERIOD, FRAME = 4, 8, 20
CIRCLE_RADIUS = 250 + 500


def duration(mode):
    """How long each transition takes on the virtual clock, in ms."""
    fade = lambda step, period: (256 // step + 1) * period
    n = FRAME
    table = {
        1: fade(16, 10),
        2: fade(8, 15),
        3: fade(STEP, PERIOD),
        5: ((256 - STEP + STEP - 1) // STEP + 256 // STEP) * PERIOD,
        6: 70 * n,
        7: (CIRCLE_RADIUS - 5 + 9) // 10 * n,
        8: 116 * n,
        9: 60 * (n // 2),
        10: 80 * (n // 3),
        11: 57 * n,
        12: 20 * 3 * n,
        13: (800 + 280 + 7) // 8 * n,
        14: 50 * n,
        15: (664 + 124 + 7) // 8 * n,
        16: 95 // 2 * n,
        17: 16 * 4 * 2 * n,
        18: 400 // 32 * 2 * n,
        19: 800 // 20 * n,
        20: (256 - 8 + 7) // 8 * n,
        21: (256 - 8 + 7) // 8 * n,
        22: (256 - 8 + 7) // 8 * n,
    }
    return table.get(mode, 0)


# --- PNG, written and read with zlib alone -----------------------------------


def write_png(path, width, height, rows, colour_type=2):
    """rows: one bytes object per row (RGB, or grey for colour_type 0)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def read_png_rgb(path):
    """The rows of an 8-bit RGB PNG without interlace, as bytearrays."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind = data[at + 4 : at + 8]
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB without interlace is read here")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(3, stride):
                row[i] = (row[i] + row[i - 3]) & 255
        elif kind == 2:
            row = bytearray((a + b) & 255 for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - 3] if i >= 3 else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - 3] if i >= 3 else 0
                b = previous[i]
                c = previous[i - 3] if i >= 3 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 255
        rows.append(row)
        previous = row
    return width, height, rows


# --- The fixture game ---------------------------------------------------------


def first_picture():
    """Deep blue, lighter towards the top, with pale horizontal bands."""
    rows = []
    for y in range(HEIGHT):
        band = (y // 60) % 2 == 0
        base = (40 + y // 8, 70 + y // 10, 150 + y // 6) if band else (200, 215, 240)
        rows.append(bytes(base) * WIDTH)
    return rows


def second_picture():
    """Warm orange with broad dark diagonal stripes."""
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            stripe = ((x + y) // 50) % 2 == 0
            row += bytes((250, 170, 40) if stripe else (120, 40, 30))
        rows.append(bytes(row))
    return rows


def wipe_pattern():
    """The wipe rule: dark in the top left corner, light in the bottom right."""
    return [bytes(min(255, (x + y) * 255 // (WIDTH + HEIGHT)) for x in range(WIDTH)) for y in range(HEIGHT)]


def write_game(source, mode, pictures):
    data, gra = source / "vk_data", source / "vk_gra"
    data.mkdir(parents=True)
    gra.mkdir()
    (data / "_config.txt").write_text("TITLE:transitions\nEND\n", encoding="utf-8")
    (data / "main.txt").write_text(
        f"*wipeset w_rule\n*gra a_first 4\n*sleep 300\n*gra a_second {mode}\n*sleep 3000\n", encoding="utf-8"
    )
    write_png(gra / "a_first.png", WIDTH, HEIGHT, pictures["first"])
    write_png(gra / "a_second.png", WIDTH, HEIGHT, pictures["second"])
    write_png(gra / "w_rule.png", WIDTH, HEIGHT, pictures["rule"], colour_type=0)


def shrink(rows):
    """Every pixel the average of a SCALE x SCALE block."""
    out = []
    for by in range(HEIGHT // SCALE):
        sums = [0] * (WIDTH // SCALE * 3)
        for y in range(by * SCALE, (by + 1) * SCALE):
            row = rows[y]
            for bx in range(WIDTH // SCALE):
                for c in range(3):
                    sums[bx * 3 + c] += sum(row[(bx * SCALE + i) * 3 + c] for i in range(SCALE))
        out.append(bytes(s // (SCALE * SCALE) for s in sums))
    return out


def strip(frames):
    height = HEIGHT // SCALE
    gap = bytes(GAP_COLOUR) * GAP
    return [gap.join(frame[y] for frame in frames) for y in range(height)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = pathlib.Path(__file__).resolve().parents[2]
    parser.add_argument("--build", type=pathlib.Path, default=root / "build")
    parser.add_argument("--out", type=pathlib.Path, default=root / "docs" / "transitions")
    parser.add_argument("--modes", default="0-22", help="a range such as 0-22 or a single mode")
    args = parser.parse_args()
    low, _, high = args.modes.partition("-")
    modes = range(int(low), int(high or low) + 1)

    pictures = {"first": first_picture(), "second": second_picture(), "rule": wipe_pattern()}
    expected = {name: shrink(pictures[name]) for name in ("first", "second")}
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as temp:
        temp = pathlib.Path(temp)
        for mode in modes:
            source, game = temp / f"src{mode}", temp / f"game{mode}"
            write_game(source, mode, pictures)
            subprocess.run([args.build / "vsktool", "build", source, game], check=True, capture_output=True)
            length = duration(mode)
            times = [START_MS - PASS_MS] + [START_MS + length * k // 4 for k in (1, 2, 3)]
            times.append(START_MS + length + 200)
            command = [args.build / "veskar", "--headless", game, "--until", str(times[-1] + 100)]
            for i, t in enumerate(times):
                command += ["--screenshot", f"{t}:{temp / f'shot{mode}-{i}.png'}"]
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0 or run.stderr:
                sys.exit(f"transition {mode}: veskar said {run.returncode}: {run.stderr.strip()}")
            frames = [shrink(read_png_rgb(temp / f"shot{mode}-{i}.png")[2]) for i in range(len(times))]
            # The first and last frames must show the pictures whole, or the times above no longer
            # match the engine's transitions.
            last = expected["first"] if mode == 0 else expected["second"]
            if frames[0] != expected["first"] or frames[-1] != last:
                sys.exit(f"transition {mode}: the frames before and after it are not the two pictures")
            width = len(frames) * (WIDTH // SCALE) + (len(frames) - 1) * GAP
            out = args.out / f"transition{mode:02}.png"
            write_png(out, width, HEIGHT // SCALE, strip(frames))
            print(f"{out}: frames at {', '.join(f'{t} ms' for t in times)}")


if __name__ == "__main__":
    main()
