#!/usr/bin/env python3
"""Draws the user interface's sprite sheet: rounded panels and buttons, bars, circles and the
icons (coin, heart, ammo, pause, lock, star), into assets/ui/sprites/ui.png with its sprite
list ui.json. Standard library only. Shapes are drawn from signed distances, smoothed over one
pixel. Panels, buttons and bars are white so that images tint them; icons carry their colours.

Run it again after changing a shape: python3 scripts/make_ui_sprites.py
"""
import json
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 512, 512
pixels = bytearray(WIDTH * HEIGHT * 4)
sprites = {}


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def coverage(d):
    """Signed distance (negative inside) to coverage."""
    return clamp(0.5 - d)


def blend(x, y, rgba, alpha):
    """Paints a colour with `alpha` coverage over the pixel (straight alpha)."""
    if alpha <= 0:
        return
    i = (y * WIDTH + x) * 4
    r, g, b, a = rgba
    sa = a * alpha
    da = pixels[i + 3] / 255.0
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return
    for k, c in enumerate((r, g, b)):
        dc = pixels[i + k] / 255.0
        pixels[i + k] = int(round(255 * (c * sa + dc * da * (1 - sa)) / oa))
    pixels[i + 3] = int(round(255 * oa))


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - (hw - r)
    qy = abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def heart(px, py, cx, cy, s):
    # The classic implicit heart (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, y up, in units of s; its
    # value over the length of its gradient stands in for the distance near the edge.
    x = (px - cx) / s
    y = -(py - cy) / s + 0.12
    q = x * x + y * y - 1
    f = q * q * q - x * x * y * y * y
    fx = 6 * x * q * q - 2 * x * y * y * y
    fy = 6 * y * q * q - 3 * x * x * y * y
    g = max(math.hypot(fx, fy), 0.35)
    return f / g * s


def star(px, py, cx, cy, r_out, r_in):
    # Distance to a five-pointed star polygon (sign from the winding test).
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = 1e9
    inside = False
    for i in range(10):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % 10]
        d = min(d, segment(px, py, ax, ay, bx, by, 0))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


class Cell:
    """A sprite's place in the sheet, packed in rows."""

    x = 2
    y = 2
    row = 0

    @classmethod
    def take(cls, w, h):
        if cls.x + w + 2 > WIDTH:
            cls.x = 2
            cls.y += cls.row + 4
            cls.row = 0
        at = (cls.x, cls.y)
        cls.x += w + 4
        cls.row = max(cls.row, h)
        return at


def sprite(name, w, h, paint, border=None):
    ox, oy = Cell.take(w, h)
    for y in range(h):
        for x in range(w):
            for rgba, d in paint(x + 0.5, y + 0.5):
                blend(ox + x, oy + y, rgba, coverage(d))
    entry = {"rect": [ox, oy, w, h]}
    if border:
        entry["border"] = border
    sprites[name] = entry


WHITE = (1, 1, 1, 1)


def shade(top, bottom, y, h):
    t = y / h
    v = top + (bottom - top) * t
    return (v, v, v, 1)


# Panels, buttons and bars: white, sliced.
sprite("panel", 96, 96, lambda x, y: [(WHITE, rounded_box(x, y, 48, 48, 47, 47, 30))],
       border=[36, 36, 36, 36])
sprite("outline", 96, 96, lambda x, y: [
    (WHITE, max(rounded_box(x, y, 48, 48, 47, 47, 30), -rounded_box(x, y, 48, 48, 41, 41, 24)))],
    border=[36, 36, 36, 36])
# A button with a darker lip along its bottom edge, so that it reads as raised.
sprite("button", 96, 96, lambda x, y: [
    ((0.72, 0.72, 0.72, 1), rounded_box(x, y, 48, 48, 47, 47, 28)),
    (shade(1.0, 0.93, y, 88), rounded_box(x, y, 48, 44, 47, 43, 28))],
    border=[34, 38, 34, 34])
sprite("pill", 64, 32, lambda x, y: [(WHITE, rounded_box(x, y, 32, 16, 31.5, 15.5, 15.5))],
       border=[16, 16, 16, 16])
sprite("shadow", 96, 96, lambda x, y: [
    ((0, 0, 0, 0.45), rounded_box(x, y, 48, 48, 30, 30, 22) / 10.0)],
    border=[44, 44, 44, 44])
sprite("circle", 128, 128, lambda x, y: [(WHITE, circle(x, y, 64, 64, 63))])
sprite("ring", 128, 128, lambda x, y: [
    (WHITE, max(circle(x, y, 64, 64, 63), -circle(x, y, 64, 64, 51)))])

# Icons, in colour.
GOLD, GOLD_DARK, GOLD_LIGHT = (1.0, 0.78, 0.18, 1), (0.80, 0.52, 0.08, 1), (1.0, 0.9, 0.45, 1)
sprite("coin", 128, 128, lambda x, y: [
    (GOLD_DARK, circle(x, y, 64, 64, 60)),
    (GOLD, circle(x, y, 64, 60, 56)),
    (GOLD_LIGHT, max(circle(x, y, 64, 60, 42), -circle(x, y, 64, 60, 35))),
    (GOLD_DARK, rounded_box(x, y, 64, 60, 8, 24, 6))])
RED, RED_LIGHT = (0.93, 0.22, 0.30, 1), (1.0, 0.6, 0.62, 1)
sprite("heart", 128, 128, lambda x, y: [
    ((0.62, 0.1, 0.16, 1), heart(x, y, 64, 66, 52)),
    (RED, heart(x, y, 64, 62, 49)),
    (RED_LIGHT, circle(x, y, 40, 42, 8))])
BRASS, BRASS_DARK, STEEL = (0.96, 0.72, 0.30, 1), (0.7, 0.46, 0.14, 1), (0.78, 0.8, 0.85, 1)
sprite("ammo", 128, 128, lambda x, y: [
    (BRASS_DARK, rounded_box(x, y, 64, 84, 26, 38, 6)),
    (BRASS, rounded_box(x, y, 62, 82, 22, 34, 5)),
    (STEEL, min(circle(x, y, 64, 42, 24), rounded_box(x, y, 64, 54, 24, 12, 2))
     if y < 60 else 10),
    (BRASS_DARK, rounded_box(x, y, 64, 118, 30, 4, 3))])
sprite("pause", 128, 128, lambda x, y: [
    (WHITE, min(rounded_box(x, y, 44, 64, 14, 46, 7), rounded_box(x, y, 84, 64, 14, 46, 7)))])
GREY, GREY_DARK = (0.75, 0.78, 0.84, 1), (0.35, 0.38, 0.45, 1)
sprite("lock", 128, 128, lambda x, y: [
    (GREY_DARK, max(circle(x, y, 64, 50, 34), -circle(x, y, 64, 50, 22), y - 64)),
    (GREY_DARK, min(rounded_box(x, y, 40, 62, 6, 12, 0), rounded_box(x, y, 88, 62, 6, 12, 0))),
    (GREY, rounded_box(x, y, 64, 88, 46, 34, 10)),
    (GREY_DARK, min(circle(x, y, 64, 82, 9), rounded_box(x, y, 64, 96, 4, 12, 3)))])
YELLOW, YELLOW_DARK = (1.0, 0.84, 0.2, 1), (0.85, 0.55, 0.05, 1)
sprite("star", 128, 128, lambda x, y: [
    (YELLOW_DARK, star(x, y, 64, 68, 62, 27)),
    (YELLOW, star(x, y, 64, 66, 52, 23))])


def write_png(path):
    raw = b"".join(b"\x00" + bytes(pixels[y * WIDTH * 4:(y + 1) * WIDTH * 4])
                   for y in range(HEIGHT))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui",
                       "sprites")
    os.makedirs(out, exist_ok=True)
    # Rows of the sheet below the last sprite are cut off.
    global HEIGHT
    HEIGHT = min(HEIGHT, Cell.y + Cell.row + 2)
    write_png(os.path.join(out, "ui.png"))
    with open(os.path.join(out, "ui.json"), "w") as f:
        json.dump({"image": "ui.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
