#!/usr/bin/env python3
"""Writes the game's generated pictures into data/images/ as small RGBA PNG files (scary0..3.png, the
simulated first ad network's native-ad icon and choices logo, native_icon.png and native_choices.png,
the level's mesh textures, wallpaper.png and wood.png, and the UI's drawn pictures: the tutorial's
hand.png, the locked level's lock.png, the timed chest's chest_closed.png and chest_open.png, the
ringing call's caller.png and the settings' icon_music.png and icon_sound.png). The level list's
thumbnails are frames of the game itself: tools/make_thumbnails.sh writes those.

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


# --- pictures drawn from shapes ------------------------------------------------------------------------
#
# The UI's pictures (the tutorial's hand, the lock, the chest, the menu icons) are drawn from signed
# distances: each shape says how far a pixel's centre lies outside it (negative inside), and a pixel is
# covered by the share of it that lies within half a pixel of the edge, so every edge is smooth without
# drawing anything twice. Unions are the smaller distance, cut-outs the larger of one and minus the other.

def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def capsule(ax, ay, bx, by, radius):
    """A stroke of round ends from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy

    def distance(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length)) if length else 0.0
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - radius

    return distance


def rounded_box(cx, cy, half_w, half_h, corner=0.0, angle=0.0):
    """A box of half sizes half_w x half_h about (cx, cy), turned by `angle` degrees, corners rounded."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def distance(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        qx, qy = abs(u) - half_w + corner, abs(v) - half_h + corner
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - corner

    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def both(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def ring(shape, width):
    """The band of `width` pixels inside the edge of `shape`."""
    return lambda x, y: abs(shape(x, y) + width / 2) - width / 2


class Canvas:
    """An RGBA picture of straight (not premultiplied) colour, drawn on by shapes, back to front."""

    def __init__(self, width, height, ground=(0.0, 0.0, 0.0, 0.0)):
        self.width, self.height = width, height
        self.pixels = [list(ground) for _ in range(width * height)]

    def fill(self, shape, colour, box=None):
        """Covers `shape` with `colour`: an (r, g, b[, a]) or a function of (x, y) giving one. `box`
        (x0, y0, x1, y1) bounds the pixels looked at."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for j in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for i in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                x, y = i + 0.5, j + 0.5
                cover = max(0.0, min(1.0, 0.5 - shape(x, y)))
                if cover <= 0.0:
                    continue
                c = colour(x, y) if callable(colour) else colour
                alpha = (c[3] if len(c) > 3 else 1.0) * cover
                self.over(i, j, c, alpha)

    def over(self, i, j, c, alpha):
        p = self.pixels[j * self.width + i]
        out = alpha + p[3] * (1.0 - alpha)
        if out > 0.0:
            for k in range(3):
                p[k] = (c[k] * alpha + p[k] * p[3] * (1.0 - alpha)) / out
        p[3] = out

    def outlined(self, shape, colour, outline, width, box=None):
        """`shape` filled with `colour` inside an outline band of `width` pixels."""
        self.fill(lambda x, y: shape(x, y) - width, outline, box)
        self.fill(shape, colour, box)

    def png(self):
        rows = []
        for j in range(self.height):
            row = bytearray()
            for p in self.pixels[j * self.width:(j + 1) * self.width]:
                row += bytes(max(0, min(255, int(round(v * 255)))) for v in p)
            rows.append(bytes(row))
        return png(self.width, self.height, rows)


def vertical(top, bottom, y0, y1):
    """A colour running from `top` at y0 to `bottom` at y1."""
    def colour(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


SKIN, SKIN_SHADE, INK = (0.98, 0.86, 0.74), (0.86, 0.68, 0.55), (0.08, 0.05, 0.05)


def hand(size=160):
    """The tutorial's pointing hand: a fist with the index finger raised, its tip near the top,
    outlined dark so that it reads over the bright buttons and the dark floor alike."""
    s = size / 160.0
    k = Canvas(size, size)
    finger = capsule(70 * s, 20 * s, 70 * s, 88 * s, 15 * s)
    palm = rounded_box(86 * s, 106 * s, 40 * s, 32 * s, 18 * s)
    curled = [capsule((88 + 22 * n) * s, 80 * s, (88 + 22 * n) * s, 96 * s, 11.5 * s) for n in range(3)]
    thumb = capsule(48 * s, 106 * s, 30 * s, 84 * s, 12 * s)
    cuff = rounded_box(92 * s, 143 * s, 32 * s, 9 * s, 4 * s)
    whole = union(finger, palm, thumb, *curled)
    k.fill(lambda x, y: cuff(x, y) - 4 * s, INK)
    k.fill(cuff, (0.75, 0.1, 0.1))
    k.outlined(whole, vertical(SKIN, SKIN_SHADE, 20 * s, 150 * s), INK, 5 * s)
    # The knuckles and the nail: thin dark strokes inside the hand.
    for n in range(2):
        x = (99 + 22 * n) * s
        k.fill(capsule(x, 76 * s, x, 96 * s, 1.6 * s), INK)
    k.fill(capsule(60 * s, 102 * s, 52 * s, 90 * s, 1.6 * s), INK)
    k.fill(rounded_box(70 * s, 24 * s, 8 * s, 8 * s, 7 * s), (1.0, 0.93, 0.88))
    return k.png()


def lock(size=128):
    """The locked level's padlock: a steel shackle over a brass body with a keyhole."""
    s = size / 128.0
    k = Canvas(size, size)
    shackle = both(ring(circle(64 * s, 52 * s, 30 * s), 11 * s), lambda x, y: y - 66 * s)
    shackle = union(shackle, rounded_box(39.5 * s, 66 * s, 5.5 * s, 14 * s), rounded_box(88.5 * s, 66 * s, 5.5 * s, 14 * s))
    k.outlined(shackle, vertical((0.85, 0.86, 0.9), (0.45, 0.46, 0.5), 20 * s, 70 * s), INK, 4 * s)
    body = rounded_box(64 * s, 88 * s, 42 * s, 30 * s, 8 * s)
    k.outlined(body, vertical((0.98, 0.8, 0.3), (0.65, 0.42, 0.1), 58 * s, 118 * s), INK, 4 * s)
    k.fill(rounded_box(64 * s, 66 * s, 34 * s, 3 * s, 3 * s), (1.0, 0.95, 0.7, 0.6))
    keyhole = union(circle(64 * s, 84 * s, 8 * s), rounded_box(64 * s, 96 * s, 4 * s, 12 * s, 2 * s))
    k.fill(keyhole, (0.12, 0.07, 0.03))
    return k.png()


WOOD_DARK, WOOD_LIGHT, IRON, GOLD = (0.32, 0.17, 0.07), (0.58, 0.34, 0.14), (0.3, 0.3, 0.34), (1.0, 0.8, 0.2)


def planks(x0, x1, y0, y1, count, seed):
    """A wood colour of `count` level planks between y0 and y1, with seams and a wavering grain."""
    rng = Noise(seed)
    shades = [rng.uniform(0.85, 1.1) for _ in range(count)]
    height = (y1 - y0) / count

    def colour(x, y):
        n = max(0, min(count - 1, int((y - y0) / height)))
        f = (y - y0) / height - n
        if f < 0.06:
            return tuple(c * 0.55 for c in WOOD_DARK)
        grain = 0.08 * math.sin(x * 0.21 + 3.0 * math.sin(y * 0.35 + n))
        t = shades[n] * (0.75 + grain)
        return tuple(min(1.0, a + (b - a) * t) for a, b in zip(WOOD_DARK, WOOD_LIGHT))

    return colour


def chest(opened, size=256):
    """The timed chest, shut with its lock, or open with its gold glowing out of it."""
    s = size / 256.0
    k = Canvas(size, size)
    body_top, body_bottom = 128 * s, 220 * s
    body = rounded_box(128 * s, (body_top + body_bottom) / 2, 96 * s, (body_bottom - body_top) / 2, 10 * s)
    # A soft shadow under it.
    k.fill(rounded_box(128 * s, 226 * s, 100 * s, 8 * s, 8 * s), (0.0, 0.0, 0.0, 0.35))
    if opened:
        # The glow behind the raised lid, then the lid's inside, tilted back.
        for r, a in ((110, 0.12), (85, 0.18), (60, 0.25)):
            k.fill(circle(128 * s, 118 * s, r * s), (1.0, 0.85, 0.3, a))
        lid = rounded_box(128 * s, 66 * s, 92 * s, 34 * s, 12 * s, angle=0)
        k.outlined(lid, planks(0, size, 32 * s, 100 * s, 3, 5), INK, 4 * s)
        k.fill(rounded_box(128 * s, 66 * s, 80 * s, 24 * s, 8 * s), (0.18, 0.08, 0.03))
        for x in (60, 196):
            k.fill(rounded_box(x * s, 66 * s, 9 * s, 34 * s, 2 * s), IRON)
        # The coins heaped over the rim.
        rng = Noise(77)
        heap = [(rng.uniform(48, 208), rng.uniform(110, 134)) for _ in range(26)]
        for cx, cy in sorted(heap, key=lambda c: c[1]):
            coin = circle(cx * s, cy * s, 11 * s)
            k.outlined(coin, vertical((1.0, 0.93, 0.5), (0.85, 0.55, 0.05), (cy - 11) * s, (cy + 11) * s),
                       (0.45, 0.28, 0.0), 2 * s, ((cx - 16) * s, (cy - 16) * s, (cx + 16) * s, (cy + 16) * s))
        k.outlined(body, planks(0, size, body_top, body_bottom, 4, 9), INK, 4 * s)
    else:
        k.outlined(body, planks(0, size, body_top, body_bottom, 4, 9), INK, 4 * s)
        lid = rounded_box(128 * s, 102 * s, 96 * s, 30 * s, 16 * s)
        k.outlined(lid, planks(0, size, 72 * s, 132 * s, 2, 5), INK, 4 * s)
        for x in (60, 196):
            k.fill(both(rounded_box(x * s, 102 * s, 9 * s, 40 * s, 2 * s), lid), IRON)
    # Iron bands down both bodies and a rim along the lid's edge.
    for x in (60, 196):
        k.fill(rounded_box(x * s, (body_top + body_bottom) / 2, 9 * s, (body_bottom - body_top) / 2 - 2 * s, 2 * s), IRON)
    k.fill(rounded_box(128 * s, body_top + 4 * s, 96 * s, 5 * s, 2 * s), IRON)
    # The clasp: gold, with a keyhole while shut.
    clasp = rounded_box(128 * s, (body_top + 18 * s), 18 * s, 22 * s, 5 * s)
    k.outlined(clasp, vertical(GOLD, (0.7, 0.45, 0.05), body_top - 4 * s, body_top + 40 * s), INK, 3 * s)
    if not opened:
        k.fill(union(circle(128 * s, (body_top + 13 * s), 5 * s),
                     rounded_box(128 * s, (body_top + 22 * s), 2.5 * s, 8 * s)), (0.1, 0.05, 0.02))
    for x in (60, 196):
        for y in (body_top + 16 * s, body_bottom - 14 * s):
            k.fill(circle(x * s, y, 3 * s), (0.6, 0.6, 0.66))
    return k.png()


def caller(size=192):
    """The unknown caller's picture on the ringing call: a hooded figure in the dark, only its eyes lit."""
    s = size / 192.0
    k = Canvas(size, size)
    disc = circle(96 * s, 96 * s, 92 * s)
    k.fill(disc, vertical((0.16, 0.03, 0.04), (0.02, 0.0, 0.0), 0, size))
    figure = both(union(circle(96 * s, 84 * s, 40 * s), rounded_box(96 * s, 170 * s, 70 * s, 60 * s, 40 * s)), disc)
    k.fill(figure, (0.0, 0.0, 0.0))
    k.fill(both(ring(circle(96 * s, 84 * s, 40 * s), 4 * s), lambda x, y: y - 84 * s + 0 * x), (0.25, 0.05, 0.05))
    for side in (-1, 1):
        eye = rounded_box((96 + side * 15) * s, 86 * s, 7 * s, 3.2 * s, 3 * s, angle=-side * 12)
        k.fill(lambda x, y, e=eye: e(x, y) - 5 * s, (0.9, 0.05, 0.02, 0.25))
        k.fill(eye, (1.0, 0.15, 0.08))
    k.fill(ring(disc, 4 * s), (0.75, 0.08, 0.08))
    return k.png()


def music_icon(size=96):
    """A pair of quavers: the music slider's icon."""
    s = size / 96.0
    k = Canvas(size, size)
    note = union(rounded_box(28 * s, 72 * s, 12 * s, 9 * s, 9 * s, angle=-20),
                 rounded_box(68 * s, 62 * s, 12 * s, 9 * s, 9 * s, angle=-20),
                 rounded_box(38 * s, 44 * s, 3.5 * s, 28 * s), rounded_box(78 * s, 34 * s, 3.5 * s, 28 * s),
                 capsule(38 * s, 18 * s, 78 * s, 8 * s, 6 * s))
    k.outlined(note, (0.95, 0.95, 0.95), INK, 3 * s)
    return k.png()


def sound_icon(size=96):
    """A loudspeaker with two waves: the sound slider's icon."""
    s = size / 96.0
    k = Canvas(size, size)
    cone = union(rounded_box(22 * s, 48 * s, 10 * s, 14 * s, 2 * s),
                 lambda x, y: max(abs(y - 48 * s) - (14 + (x / s - 28) * 0.95) * s, 28 * s - x, x - 52 * s))
    k.outlined(cone, (0.95, 0.95, 0.95), INK, 3 * s)
    for r in (22, 36):
        wave = both(ring(circle(50 * s, 48 * s, (r + 3) * s), 6 * s), lambda x, y: 58 * s - x + abs(y - 48 * s) * 0.1)
        k.outlined(wave, (0.95, 0.95, 0.95), INK, 2 * s)
    return k.png()


def drawn_pictures():
    """The UI's drawn pictures by file name."""
    return [("hand.png", hand()), ("lock.png", lock()), ("chest_closed.png", chest(False)),
            ("chest_open.png", chest(True)), ("caller.png", caller()),
            ("icon_music.png", music_icon()), ("icon_sound.png", sound_icon())]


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
                          ("wallpaper.png", wallpaper()), ("wood.png", wood())) + tuple(drawn_pictures()):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(picture)
        print(path)


if __name__ == "__main__":
    main()
