#!/usr/bin/env python3
"""Writes web/icons/icon-192.png and icon-512.png, the home-screen icons of the browser build:
two blades, one warm and one cool, crossing on a night-blue field with a spark where they meet.

Everything is drawn from shapes below (4x4 samples a pixel), so the icons need no art file and
no image library. The PNGs are committed output.

    tools/gen_web_icons.py
"""

import math
import struct
import zlib
from pathlib import Path

ICONS = Path(__file__).resolve().parent.parent / "web" / "icons"
SIZES = (192, 512)
SAMPLES = 4  # a side, per pixel

FIELD_TOP = (44, 28, 84)
FIELD_BOTTOM = (10, 12, 32)
WARM = ((255, 236, 120), (255, 120, 30))  # the wordmark's gold, tip to hilt
COOL = ((150, 240, 255), (40, 110, 230))
OUTLINE = (20, 16, 24)
SPARK = (255, 252, 225)


def segment_distance(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment a-b, and how far along it (0..1) the nearest point is."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def blade(px, py, hilt, tip, width):
    """A blade tapering from `width` at the hilt to a point: (along, inside) or None outside."""
    d, t = segment_distance(px, py, *hilt, *tip)
    half = width * (1.0 - 0.85 * t)
    if d > half + 0.022:
        return None
    return t, d <= half


def spark(px, py):
    """A four-pointed star at the centre; 1 inside, fading to 0 at its rim."""
    x, y = px - 0.5, py - 0.5
    r = math.hypot(x, y)
    if r > 0.2:
        return 0.0
    a = math.atan2(y, x)
    reach = 0.05 + 0.15 * abs(math.cos(2 * a)) ** 6
    return max(0.0, min(1.0, (reach - r) / 0.02))


def shade(px, py):
    """The colour of one sample; (px, py) in the unit square, y down."""
    colour = mix(FIELD_TOP, FIELD_BOTTOM, py)
    # A faint ring behind the clash gives the field depth without a second colour.
    ring = math.hypot(px - 0.5, py - 0.5)
    colour = mix(colour, (90, 60, 150), max(0.0, 0.35 - abs(ring - 0.3) * 3.0))
    for hilt, tip, (tip_colour, hilt_colour) in (
        ((0.16, 0.84), (0.86, 0.16), WARM),
        ((0.84, 0.84), (0.14, 0.16), COOL),
    ):
        hit = blade(px, py, hilt, tip, 0.075)
        if hit is not None:
            t, inside = hit
            colour = mix(hilt_colour, tip_colour, t) if inside else OUTLINE
    glow = spark(px, py)
    if glow > 0.0:
        colour = mix(colour, SPARK, glow)
    return colour


def render(size):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for y in range(size):
        row = bytearray([0])  # PNG filter: none
        for x in range(size):
            r = g = b = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade((x * SAMPLES + sx + 0.5) * step, (y * SAMPLES + sy + 0.5) * step)
                    r, g, b = r + c[0], g + c[1], b + c[2]
            n = SAMPLES * SAMPLES
            row += bytes((round(r / n), round(g / n), round(b / n)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    ICONS.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        path = ICONS / f"icon-{size}.png"
        path.write_bytes(png(size, render(size)))
        print(path)


if __name__ == "__main__":
    main()
