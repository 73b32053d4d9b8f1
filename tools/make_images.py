#!/usr/bin/env python3
"""Writes the game's generated pictures into data/images/ as small RGBA PNG files (scary0..3.png, and
the simulated first ad network's native-ad icon and choices logo, native_icon.png and native_choices.png).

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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "images")
    os.makedirs(out, exist_ok=True)
    for index in range(4):
        path = os.path.join(out, "scary%d.png" % index)
        with open(path, "wb") as f:
            f.write(scary_face(1000 + index))
        print(path)
    for name, picture in (("native_icon.png", native_badge(64, (0.1, 0.3, 0.7), (0.95, 0.95, 0.95))),
                          ("native_choices.png", native_badge(16, (0.9, 0.9, 0.9), (0.2, 0.6, 0.9)))):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(picture)
        print(path)


if __name__ == "__main__":
    main()
