#!/usr/bin/env python3
"""Writes the game's generated pictures into data/images/ as small RGBA PNG files (scary0..3.png, the
simulated first ad network's native-ad icon and choices logo, native_icon.png and native_choices.png,
and the level's mesh textures, wallpaper.png and wood.png).

The scary pictures flashed on screen are pale faces with dark eyes and mouths on a dark ground,
each drawn from shapes and a fixed-seed noise, so running the script again writes the same bytes.
Usage: tools/make_images.py [OUTPUT_DIR] (default: data/images beside this folder).
"""

import math
import os
import struct
import sys

from noise import Noise
import zlib

SIZE = 128


def png(width, height, rows):
    """A PNG file of 8-bit RGBA rows (each a bytes object of width * 4)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def scary_face(seed):
    """One face: its eyes, mouth and tint vary with the seed."""
    rng = Noise(seed)
    eye_gap = rng.uniform(0.14, 0.22)
    eye_size = rng.uniform(0.06, 0.11)
    eye_tilt = rng.uniform(-0.04, 0.04)
    mouth_width = rng.uniform(0.12, 0.24)
    mouth_open = rng.uniform(0.05, 0.16)
    tint = (rng.uniform(0.55, 0.85), rng.uniform(0.5, 0.8), rng.uniform(0.45, 0.7))
    blood = seed % 2 == 1
    rows = []
    for j in range(SIZE):
        row = bytearray()
        for i in range(SIZE):
            x, y = (i + 0.5) / SIZE, (j + 0.5) / SIZE
            grain = rng.uniform(-0.05, 0.05)
            shade = max(0.0, 0.12 - 0.15 * math.hypot(x - 0.5, y - 0.5)) + grain * 0.5
            colour = (shade * 0.6, shade * 0.2, shade * 0.2)
            if inside_ellipse(x, y, 0.5, 0.52, 0.3, 0.4):
                light = 0.75 + 0.25 * (1.0 - y) + grain
                colour = tuple(t * light for t in tint)
                for side in (-1, 1):
                    ex, ey = 0.5 + side * eye_gap, 0.42 + side * eye_tilt
                    if inside_ellipse(x, y, ex, ey, eye_size, eye_size * 1.4):
                        colour = (0.02, 0.0, 0.0)
                        if inside_ellipse(x, y, ex, ey + eye_size * 0.2, eye_size * 0.25, eye_size * 0.25):
                            colour = (0.9, 0.05, 0.05)
                if inside_ellipse(x, y, 0.5, 0.7, mouth_width, mouth_open):
                    colour = (0.05, 0.0, 0.0)
                if blood and 0.7 < y < 0.95 and abs(x - 0.5 - 0.06 * math.sin(y * 20.0)) < 0.015:
                    colour = (0.6, 0.0, 0.0)
            row += bytes(max(0, min(255, int(c * 255))) for c in colour) + b"\xff"
        rows.append(bytes(row))
    return png(SIZE, SIZE, rows)


def native_badge(size, ground, mark):
    """A flat square with a round mark in the middle: the sample native ad's icon or choices logo."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            colour = mark if inside_ellipse(x, y, 0.5, 0.5, 0.3, 0.3) else ground
            row += bytes(int(c * 255) for c in colour) + b"\xff"
        rows.append(bytes(row))
    return png(size, size, rows)


def grey_rows(width, height, shade):
    """RGBA rows of a grey picture, shade(x, y) from 0 to 1 at each pixel."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            v = int(round(max(0.0, min(1.0, shade(x, y))) * 255))
            row += bytes((v, v, v, 255))
        rows.append(bytes(row))
    return rows


# The mesh textures are light greys: a mesh's colour multiplies them, so one picture serves every
# room's paper or every wooden thing, and the rooms stay about as bright as in their plain colours.

def wallpaper(width=128, height=64):
    """Upright stripes, a broad light band with a thin pair of lines, and a row of small diamonds in
    each band: the pattern reads as paper at any wall's length."""
    band = 16

    def shade(x, y):
        bx, by = x % band, y % band
        if bx in (0, 1) or bx == 4:
            return 0.72
        diamond = abs(bx - 10) + abs(by - 8)
        if diamond <= 3:
            return 0.80 if diamond == 3 else 0.86
        return 0.96

    return png(width, height, grey_rows(width, height, shade))


def wood(width=64, height=128, seed=7):
    """Upright boards of eight pixels with dark seams, each of its own shade, with a grain that wavers
    along them."""
    rng = Noise(seed)
    boards = [(rng.uniform(0.82, 0.97), rng.uniform(0.0, 6.28), rng.uniform(0, height)) for _ in range(width // 8)]

    def shade(x, y):
        base, phase, joint = boards[x // 8]
        if x % 8 == 0:
            return 0.55
        if abs(y - joint) < 1:
            return 0.62  # where one board ends and the next begins
        grain = 0.06 * math.sin((x % 8) * 1.9 + phase + 0.9 * math.sin(y * 0.11 + phase))
        return base + grain

    return png(width, height, grey_rows(width, height, shade))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "images")
    os.makedirs(out, exist_ok=True)
    for index in range(4):
        path = os.path.join(out, "scary%d.png" % index)
        with open(path, "wb") as f:
            f.write(scary_face(1000 + index))
        print(path)
    for name, picture in (("native_icon.png", native_badge(64, (0.1, 0.3, 0.7), (0.95, 0.95, 0.95))),
                          ("native_choices.png", native_badge(16, (0.9, 0.9, 0.9), (0.2, 0.6, 0.9))),
                          ("wallpaper.png", wallpaper()), ("wood.png", wood())):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(picture)
        print(path)


if __name__ == "__main__":
    main()
