#!/usr/bin/env python3
"""Draws the heroes' portraits for the hero selector (assets/ui/sprites/portrait_*.png): a bust
in the hero's colours with its headgear. Standard library only.

Run it again after changing a hero's look: python3 scripts/make_portraits.py
"""
import math
import os
import struct
import zlib

SIZE = 256
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "sprites")

HEROES = {
    # name: (body, skin, headgear colour, headgear kind)
    "ranger": ((61, 139, 217), (240, 200, 160), (46, 125, 70), "hood"),
    "gunner": ((214, 84, 60), (222, 176, 134), (60, 60, 70), "cap"),
    "mystic": ((142, 92, 214), (246, 214, 186), (90, 50, 150), "hat"),
}


def ellipse(px, py, cx, cy, rx, ry):
    """Signed distance, roughly, in pixels (negative inside)."""
    d = math.hypot((px - cx) / rx, (py - cy) / ry)
    return (d - 1) * min(rx, ry)


def triangle(px, py, a, b, c):
    def edge(p, q):
        ex, ey = q[0] - p[0], q[1] - p[1]
        length = math.hypot(ex, ey)
        return ((px - p[0]) * ey - (py - p[1]) * ex) / length
    return max(edge(a, b), edge(b, c), edge(c, a))


def draw(body, skin, gear, kind):
    pixels = bytearray(SIZE * SIZE * 4)

    def paint(x, y, rgb, d):
        alpha = max(0.0, min(1.0, 0.5 - d))
        if alpha <= 0:
            return
        i = (y * SIZE + x) * 4
        da = pixels[i + 3] / 255.0
        oa = alpha + da * (1 - alpha)
        for k in range(3):
            pixels[i + k] = int(round((rgb[k] * alpha + pixels[i + k] * da * (1 - alpha)) / oa))
        pixels[i + 3] = int(round(255 * oa))

    dark = tuple(int(c * 0.7) for c in body)
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            paint(x, y, dark, ellipse(px, py, 128, 262, 112, 90))
            paint(x, y, body, ellipse(px, py, 128, 258, 100, 80))
            paint(x, y, skin, ellipse(px, py, 128, 118, 62, 68))
            for ex in (104, 152):
                paint(x, y, (30, 30, 40), ellipse(px, py, ex, 122, 8, 10))
            if kind == "hood":
                d = max(-ellipse(px, py, 128, 128, 60, 70), ellipse(px, py, 128, 112, 84, 96))
                paint(x, y, gear, d)
            elif kind == "cap":
                d = max(ellipse(px, py, 128, 86, 70, 44), py - 92)
                paint(x, y, gear, d)
                paint(x, y, gear, max(abs(py - 90) - 7, abs(px - 150) - 58))
            else:
                paint(x, y, gear, triangle(px, py, (128, 6), (190, 80), (66, 80)))
                paint(x, y, gear, ellipse(px, py, 128, 82, 92, 16))
                paint(x, y, (255, 214, 90), ellipse(px, py, 132, 44, 9, 9))
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * SIZE * 4:(y + 1) * SIZE * 4]) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    for name, (body, skin, gear, kind) in HEROES.items():
        write_png(os.path.join(OUT, "portrait_" + name + ".png"), draw(body, skin, gear, kind))


if __name__ == "__main__":
    main()
