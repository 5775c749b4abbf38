#!/usr/bin/env python3
"""Renders the demo's short movie, a sunrise over the cape, as an uncompressed AVI.

Standard library only: 160 x 120 frames (the engine scales them to the screen),
six a second for two seconds, and a sound track of 16-bit mono PCM at 22050 Hz:
surf rising and falling on the rocks, and the lighthouse bell striking as the
sun clears the sea. Writes ../source/movies/sunrise.avi, which vsktool build
copies into the game folder.
"""

import math
import random
import struct
from pathlib import Path

W, H, FPS, FRAMES = 160, 120, 6, 12
RATE = 22050
SAMPLES_PER_FRAME = RATE // FPS
OUT = Path(__file__).resolve().parent.parent / "source" / "movies" / "sunrise.avi"


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def frame(k):
    t = k / (FRAMES - 1)
    horizon = 78
    sun_y = 95 - 40 * t
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            if y < horizon:
                sky = mix((20, 30, 80), (250, 150, 90), t * (1 - y / horizon) + 0.2 * t)
                d = math.hypot(x - 110, y - sun_y)
                c = (255, 230, 150) if d < 11 else mix(sky, (255, 200, 120), max(0.0, 1 - d / 40) * t)
            else:
                glint = 1 if abs(x - 110) < 6 + (y - horizon) // 2 and (x + y + k) % 3 == 0 else 0
                c = mix((10, 20, 60), (60, 90, 140), t)
                if glint:
                    c = mix(c, (255, 220, 160), t)
            # The lighthouse on the cape, to the left.
            if horizon - 40 < y < horizon and 28 < x < 38 - (horizon - y) // 12:
                c = (15, 15, 25)
            if horizon - 6 < y < horizon + 4 and x < 60 - (y - horizon + 6) * 2:
                c = (15, 15, 25)
            row += bytes((c[2], c[1], c[0]))
        rows.append(bytes(row))
    return b"".join(reversed(rows))  # bottom-up, as the format wants


def lowpass(samples, amount):
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def sound_track():
    """Two seconds of surf with a bell stroke at 1.1 s, as little-endian 16-bit samples."""
    n = SAMPLES_PER_FRAME * FRAMES
    rng = random.Random(7)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.1)
    out = []
    for i in range(n):
        t = i / RATE
        # One wave breaks at 0.5 s and runs back up the beach; fade in and out at the ends.
        swell = 0.25 + 0.75 * math.exp(-((t - 0.6) / 0.35) ** 2) + 0.4 * math.exp(-((t - 1.6) / 0.3) ** 2)
        edge = min(1.0, t / 0.05, (n - i) / RATE / 0.05)
        s = 1.6 * noise[i] * swell
        if t >= 1.1:
            u = t - 1.1
            s += sum(a * math.exp(-d * u) * math.sin(2 * math.pi * 660.0 * f * u)
                     for f, a, d in [(1.0, 0.5, 2.0), (2.76, 0.25, 3.0), (5.4, 0.12, 5.0)])
        out.append(s * edge)
    peak = max(abs(v) for v in out)
    return b"".join(struct.pack("<h", int(v / peak * 0.5 * 32767)) for v in out)


def chunk(fourcc, body):
    return fourcc + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def main():
    size = W * H * 3
    frames = [frame(k) for k in range(FRAMES)]
    sound = sound_track()
    step = SAMPLES_PER_FRAME * 2
    # Each frame is followed by the sound that plays while it shows.
    movi = b"movi"
    index = b""
    for k, f in enumerate(frames):
        index += b"00db" + struct.pack("<III", 0x10, len(movi), size)
        movi += chunk(b"00db", f)
        index += b"01wb" + struct.pack("<III", 0x10, len(movi), step)
        movi += chunk(b"01wb", sound[k * step:(k + 1) * step])
    avih = struct.pack("<14I", 1000000 // FPS, (size + step) * FPS, 0, 0x110, FRAMES, 0, 2, size, W, H, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIiI4h", 0, 0, 0, 0, 1, FPS, 0, FRAMES, size, -1, 0, 0, 0, W, H)
    strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, size, 0, 0, 0, 0)
    strl = b"strl" + chunk(b"strh", strh) + chunk(b"strf", strf)
    # PCM: a block is one 2-byte sample, counted at RATE blocks a second.
    ash = b"auds" + b"\0\0\0\0" + struct.pack(
        "<IHHIIIIIIiI4h", 0, 0, 0, 0, 2, RATE * 2, 0, len(sound) // 2, step, -1, 2, 0, 0, 0, 0)
    asf = struct.pack("<HHIIHHH", 1, 1, RATE, RATE * 2, 2, 16, 0)
    astrl = b"strl" + chunk(b"strh", ash) + chunk(b"strf", asf)
    hdrl = b"hdrl" + chunk(b"avih", avih) + chunk(b"LIST", strl) + chunk(b"LIST", astrl)
    body = b"AVI " + chunk(b"LIST", hdrl) + chunk(b"LIST", movi) + chunk(b"idx1", index)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(chunk(b"RIFF", body))


if __name__ == "__main__":
    main()
