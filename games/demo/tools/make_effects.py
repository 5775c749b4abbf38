#!/usr/bin/env python3
"""Makes the demo game's effect material (CC0, see ../LICENSE).

Standard library only, deterministic; the output is committed:
  vk_gra/RAIN1..RAIN3.png   the storm with driving rain, frames of a background animation
  vk_gra/SWEAT.png          a sweat drop symbol, its mask to the right
  vk_gra/LIGHT_000..005.png the lighthouse's flash: a warm frame left, its mask right
  vk_gra/TOWER_TALL.png     the lighthouse from the rocks to the lantern, 800 x 1200, to scroll up
  vk_gra/GULL.png           a gull as a screen object: the bird over its mask
  vk_anim/LAMP/             an animation: the lamp room at night, its light pulsing
                            (most frames change only the lamp: they become patches),
                            with period.txt and a sound track sound.wav

    python3 games/demo/tools/make_effects.py
"""

import math
import os
import random
import struct
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import draw_pictures as dp  # noqa: E402

SOURCE = dp.SOURCE


def rain_frames():
    base = dp.draw_storm()
    for n in range(3):
        c = dp.Canvas(base.w, base.h)
        c.r, c.g, c.b = list(base.r), list(base.g), list(base.b)
        rng = random.Random(100 + n)
        for _ in range(900):
            x, y = rng.uniform(0, dp.W), rng.uniform(0, dp.H)
            ln = rng.uniform(18, 40)
            c.shape((x - 16, y - 2, x + 4, y + ln + 2), dp.capsule(x, y, x - ln * 0.35, y + ln, 0.6),
                    (210, 220, 235), 0.45)
        dp.save(c, "vk_gra", "RAIN%d" % (n + 1))


def sweat_drop():
    c = dp.Canvas(24, 32, alpha=True)
    drop = dp.union(dp.circle(12, 21, 8.5), dp.polygon([(12, 2), (20.2, 18), (3.8, 18)]))
    c.shape((0, 0, 24, 32), drop, lambda x, y: dp.mix((250, 255, 255), (90, 170, 235), dp.clamp01((y - 4) / 26)))
    c.shape((0, 0, 24, 32), dp.soft_ellipse(9, 20, 2.2, 4.0), (255, 255, 255), 0.9)
    dp.save_side_by_side(c, "vk_gra", "SWEAT")


def light_flash():
    # The lamp of the storm picture's lighthouse; the glow swells and fades.
    lx, ly = 80, 150
    warm = bytes((255, 246, 214)) * 800
    for n, (radius, peak) in enumerate([(90, 0.5), (200, 0.8), (340, 0.95), (420, 0.8), (360, 0.5), (240, 0.25)]):
        rows = []
        for y in range(600):
            dy2 = (y - ly) ** 2
            mask = bytearray(2400)
            for x in range(800):
                d = math.sqrt((x - lx) ** 2 + dy2) / radius
                v = int(255 * peak * dp.clamp01(1.0 - d) ** 1.5 + 0.5)
                mask[3 * x] = mask[3 * x + 1] = mask[3 * x + 2] = v
            rows.append(warm + bytes(mask))
        dp.write_png(os.path.join(SOURCE, "vk_gra", "LIGHT_%03d.png" % n), rows, 1600, 600)


def lamp_animation():
    folder = os.path.join(SOURCE, "vk_anim", "LAMP")
    w, h = 320, 240
    base = dp.Canvas(w, h)
    dp.sky(base, [(0.0, (8, 12, 30)), (1.0, (30, 40, 70))], h)
    rng = random.Random(5)
    dp.stars(base, rng, 40, 150)
    base.shape((0, 190, w, h), lambda x, y: 1.0, (12, 16, 24))
    dp.lighthouse(base, 160, 230, 160, (150, 150, 160), (120, 50, 50), (255, 236, 170), lit=False)
    frames = 24
    for n in range(frames):
        c = dp.Canvas(w, h)
        c.r, c.g, c.b = list(base.r), list(base.g), list(base.b)
        # Steady for the last four frames: those become catch-up frames.
        t = min(n, frames - 5) / (frames - 5)
        glow = 0.5 + 0.5 * math.sin(t * math.pi * 3)
        c.shape((160 - 28, 72 - 28, 160 + 28, 72 + 28), dp.soft_ellipse(160, 72, 10 + 14 * glow, 10 + 14 * glow),
                (255, 240, 180), 0.35 + 0.6 * glow)
        dp.save(c, os.path.join("vk_anim", "LAMP"), "%03d" % n)
    with open(os.path.join(folder, "period.txt"), "w") as f:
        f.write("100\n")
    # A soft two-note chime as long as the animation (2.4 s).
    rate = 22050
    samples = []
    for i in range(int(rate * 2.4)):
        t = i / rate
        note = 660.0 if t < 1.2 else 880.0
        local = t if t < 1.2 else t - 1.2
        env = math.exp(-local * 3.0) * min(1.0, local * 80)
        samples.append(0.4 * env * (math.sin(2 * math.pi * note * t) + 0.3 * math.sin(4 * math.pi * note * t)))
    with wave.open(os.path.join(folder, "sound.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


def tall_tower():
    w, h = 800, 1200
    c = dp.Canvas(w, h)
    dp.sky(c, [(0.0, (70, 130, 200)), (0.6, (150, 195, 235)), (1.0, (240, 225, 200))], h)
    rng = random.Random(9)
    dp.clouds(c, rng, 10, (40, 700), lambda y: (250, 250, 255), size=1.2, opacity=0.5)
    c.shape((0, 1050, w, h), lambda x, y: 1.0, lambda x, y: dp.mix((60, 110, 150), (20, 50, 80), (y - 1050) / 150))
    dp.cliff(c, [(0, h), (0, 1000), (200, 980), (420, 1010), (560, 1080), (620, h)], (70, 90, 60),
             top_light=(120, 150, 90))
    dp.lighthouse(c, 300, 1000, 860, (235, 235, 240), (190, 40, 40), (255, 236, 170))
    dp.save(c, "vk_gra", "TOWER_TALL")


def gull():
    c = dp.Canvas(40, 20, alpha=True)
    left = [(2, 8), (10, 4), (20, 12), (19, 14), (10, 7), (3, 10)]
    right = [(38, 8), (30, 4), (20, 12), (21, 14), (30, 7), (37, 10)]
    c.shape((0, 0, 40, 20), dp.union(dp.any_polygon(left), dp.any_polygon(right)), (40, 44, 52))
    dp.save_over_under(c, "vk_gra", "GULL")


if __name__ == "__main__":
    tall_tower()
    gull()
    sweat_drop()
    lamp_animation()
    light_flash()
    rain_frames()
