#!/usr/bin/env python3
"""Draws assets/ui/sprites/vignette.png: white, clear in the middle and opaque toward the edges,
for the damage flash (the image's colour tints it). Standard library only.

Run it again after changing the falloff: python3 scripts/make_vignette.py
"""
import os
import struct
import zlib

SIZE = 256


def alpha_at(x, y):
    # Distance from the centre in a squashed square, so that the corners and edges both darken.
    u = abs((x + 0.5) / SIZE * 2 - 1)
    v = abs((y + 0.5) / SIZE * 2 - 1)
    d = (u ** 4 + v ** 4) ** 0.25
    t = min(max((d - 0.55) / 0.45, 0.0), 1.0)
    return int(255 * t * t)


def main():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows += bytes((255, 255, 255, alpha_at(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "ui", "sprites", "vignette.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
