#!/usr/bin/env python3
"""Draws the demo game's quick-button bar and text-log pictures (CC0, see ../LICENSE).

The column of five buttons (text log, quick save, quick load, skip, auto) in
its three looks, the window's hide button, the auto-speed gauge and its
segment, and the text log's scroll bar, thumb and voice icons. Shapes and
PNG writing come from draw_pictures.py beside this file.

    python3 games/demo/tools/draw_buttons.py

The output is deterministic; the generated files are committed.
"""

import os

import draw_pictures as dp

GRA = "vk_gra"
BW, BH = 40, 28               # one button
COLUMN_Y = {"log": 0, "save": 30, "load": 60, "skip": 90, "auto": 120}
LOOKS = (  # plain, pointed at, lit: (face top, face bottom, rim, icon)
    ((34, 58, 104), (14, 28, 64), (120, 150, 210), (210, 225, 250)),
    ((60, 110, 190), (26, 56, 120), (190, 215, 255), (255, 255, 255)),
    ((250, 200, 90), (200, 120, 30), (255, 240, 180), (70, 40, 10)),
)


def button_face(c, top, look, width=BW, height=BH):
    face_top, face_bottom, rim, _ = LOOKS[look]
    outer = dp.rounded_rect(1, top + 1, width - 1, top + height - 1, 6)
    c.shape((0, top, width, top + height), outer,
            lambda x, y: dp.mix(face_top, face_bottom, (y - top) / height), 0.92)
    ring = dp.minus(outer, dp.rounded_rect(2.3, top + 2.3, width - 2.3, top + height - 2.3, 5))
    c.shape((0, top, width, top + height), ring, rim, 0.95)


def icon(c, kind, top, look):
    ink = LOOKS[look][3]
    cx, cy = BW / 2, top + BH / 2
    if kind == "log":      # lines of text
        for k in (-5, 0, 5):
            dp.stroke(c, [(cx - 9, cy + k), (cx + 9 - (6 if k == 5 else 0), cy + k)], 1.1, ink)
    elif kind in ("save", "load"):  # an arrow into or out of a tray
        dp.stroke(c, [(cx - 9, cy + 4), (cx - 9, cy + 8), (cx + 9, cy + 8), (cx + 9, cy + 4)], 1.1, ink)
        tip, tail = (cy + 3, cy - 9) if kind == "save" else (cy - 9, cy + 3)
        dp.stroke(c, [(cx, tail), (cx, tip)], 1.2, ink)
        head = 4 if kind == "save" else -4
        dp.stroke(c, [(cx - 4, tip - head), (cx, tip), (cx + 4, tip - head)], 1.2, ink)
    elif kind == "skip":   # two triangles
        for dx in (-8, 1):
            pts = [(cx + dx, cy - 6), (cx + dx + 8, cy), (cx + dx, cy + 6)]
            c.shape(dp.box_of(pts), dp.polygon(pts), ink)
    elif kind == "auto":   # a triangle and a small clock
        pts = [(cx - 9, cy - 6), (cx - 1, cy), (cx - 9, cy + 6)]
        c.shape(dp.box_of(pts), dp.polygon(pts), ink)
        ring = dp.minus(dp.circle(cx + 6, cy, 5.5), dp.circle(cx + 6, cy, 4.2))
        c.shape((cx, cy - 7, cx + 13, cy + 7), ring, ink)
        dp.stroke(c, [(cx + 6, cy - 3), (cx + 6, cy), (cx + 8.5, cy + 1.5)], 0.7, ink)
    elif kind == "hide":   # a window with a closing chevron
        frame = dp.minus(dp.rounded_rect(cx - 10, cy - 7, cx + 10, cy + 7, 2),
                         dp.rounded_rect(cx - 8.8, cy - 5.8, cx + 8.8, cy + 5.8, 1.5))
        c.shape((cx - 12, cy - 9, cx + 12, cy + 9), frame, ink)
        dp.stroke(c, [(cx - 4, cy - 2), (cx, cy + 2), (cx + 4, cy - 2)], 1.1, ink)


def column_sheet():
    """sys_qbtn: the five buttons at their column rows, pointed at 150 rows
    further down, lit 300 rows down; masks on the right."""
    c = dp.Canvas(BW, 450, alpha=True)
    for look in range(3):
        for kind, y in COLUMN_Y.items():
            top = y + 150 * look
            button_face(c, top, look)
            icon(c, kind, top, look)
    return c


def window_button_sheet():
    """sys_qbtn2: the hide button, one look per 28 rows."""
    c = dp.Canvas(BW, 3 * BH, alpha=True)
    for look in range(3):
        button_face(c, BH * look, look)
        icon(c, "hide", BH * look, look)
    return c


GAUGE_W, GAUGE_H = 24, 160


def gauge_frame():
    """sys_autobar: a slim case with "-" (faster) at the top and "+" (slower)
    at the bottom, the segments' shaft between them."""
    c = dp.Canvas(GAUGE_W, GAUGE_H, alpha=True)
    case = dp.rounded_rect(1, 1, GAUGE_W - 1, GAUGE_H - 1, 6)
    c.shape((0, 0, GAUGE_W, GAUGE_H), case, lambda x, y: dp.mix((20, 34, 70), (8, 14, 36), y / GAUGE_H), 0.85)
    rim = dp.minus(case, dp.rounded_rect(2.3, 2.3, GAUGE_W - 2.3, GAUGE_H - 2.3, 5))
    c.shape((0, 0, GAUGE_W, GAUGE_H), rim, (150, 180, 230))
    shaft = dp.rounded_rect(3, 17, GAUGE_W - 3, 147, 2)
    c.shape((0, 14, GAUGE_W, 150), shaft, (2, 6, 16))
    ink = (220, 232, 255)
    dp.stroke(c, [(8, 8.5), (16, 8.5)], 1.1, ink)
    dp.stroke(c, [(8, 153), (16, 153)], 1.1, ink)
    dp.stroke(c, [(12, 149), (12, 157)], 1.1, ink)
    return c


def gauge_segment():
    """sys_auto: one step of the gauge, copied as it is."""
    c = dp.Canvas(16, 6)
    c.fill_rows(lambda y: dp.mix((120, 240, 200), (40, 170, 150), y / 5))
    return c


LOG_W, LOG_H = 32, 574


def scroll_bar():
    """sys_bl_bar: the track with its arrows, the arrows pointed at, the
    arrows pressed, and the track's mask, in 32-pixel columns."""
    track = dp.Canvas(LOG_W, LOG_H, alpha=True)
    rail = dp.rounded_rect(12, 22, 20, 552, 4)
    track.shape((0, 18, LOG_W, 556), rail, (60, 70, 100), 0.8)

    def arrow_cell(c, top, height, up, look):
        base, ink = ((34, 44, 80), (180, 195, 235)) if look == 0 else \
                    ((60, 110, 190), (255, 255, 255)) if look == 1 else ((250, 200, 90), (70, 40, 10))
        cell = dp.rounded_rect(1, top + 1, LOG_W - 1, top + height - 1, 4)
        c.shape((0, top, LOG_W, top + height), cell, base)
        mid = top + height / 2
        pts = [(10, mid + 3), (22, mid + 3), (16, mid - 4)] if up else [(10, mid - 3), (22, mid - 3), (16, mid + 4)]
        c.shape(dp.box_of(pts), dp.polygon(pts), ink)

    arrow_cell(track, 0, 18, True, 0)
    arrow_cell(track, 554, 20, False, 0)
    looks = []
    for look in (1, 2):
        c = dp.Canvas(LOG_W, LOG_H)
        arrow_cell(c, 0, 18, True, look)
        arrow_cell(c, 554, 20, False, look)
        looks.append(c)
    rows = [a + b + d + m for a, b, d, m in
            zip(track.rgb_rows(), looks[0].rgb_rows(), looks[1].rgb_rows(), track.mask_rows())]
    dp.write_png(os.path.join(dp.SOURCE, GRA, "sys_bl_bar.png"), rows, 4 * LOG_W, LOG_H)


def thumb():
    """sys_bl_cur: the scroll thumb, picture on the left, mask on the right."""
    c = dp.Canvas(24, 28, alpha=True)
    body = dp.rounded_rect(1, 1, 23, 27, 5)
    c.shape((0, 0, 24, 28), body, lambda x, y: dp.mix((200, 215, 250), (120, 140, 200), y / 28))
    for k in (-4, 0, 4):
        dp.stroke(c, [(7, 14 + k), (17, 14 + k)], 0.6, (70, 90, 150))
    return c


def speaker(lit):
    """sys_blVR, sys_blVR2: the voice icon, picture over mask."""
    c = dp.Canvas(24, 16, alpha=True)
    colour = (255, 214, 110) if lit else (160, 200, 255)
    c.shape((2, 4, 8, 12), dp.polygon([(3, 5), (7, 5), (7, 11), (3, 11)]), colour)
    cone = [(7, 5), (13, 1), (13, 15), (7, 11)]
    c.shape(dp.box_of(cone), dp.polygon(cone), colour)
    for r in (4.5, 7.5):
        wave = dp.inter(dp.minus(dp.circle(13, 8, r + 1), dp.circle(13, 8, r)),
                        lambda x, y: 1.0 if x > 14 else 0.0)
        c.shape((13, 0, 24, 16), wave, colour, 0.9 if lit else 0.7)
    return c


def main():
    dp.save_side_by_side(column_sheet(), GRA, "sys_qbtn")
    dp.save_side_by_side(window_button_sheet(), GRA, "sys_qbtn2")
    dp.save_side_by_side(gauge_frame(), GRA, "sys_autobar")
    dp.save(gauge_segment(), GRA, "sys_auto")
    scroll_bar()
    dp.save_side_by_side(thumb(), GRA, "sys_bl_cur")
    dp.save_over_under(speaker(False), GRA, "sys_blVR")
    dp.save_over_under(speaker(True), GRA, "sys_blVR2")


if __name__ == "__main__":
    main()
