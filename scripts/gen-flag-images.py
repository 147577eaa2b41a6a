#!/usr/bin/env python3
"""Draws the language menu's flags as PNG files into src/l10n/flags/.

Images, not emoji: Windows has no flag emoji, and a font of them would be one more thing to
ship. Every flag is drawn at 3:2 in the same size, so that the menu's rows line up. Only the
standard library: a pixel is the mean of 8x8 samples, each coloured by the flag's geometry.
"""
import math
import pathlib
import struct
import zlib

WIDTH, HEIGHT, SAMPLES = 48, 32, 8

BLACK = (0, 0, 0)
RED_DE = (221, 0, 0)
GOLD = (255, 206, 0)
BLUE_RO = (0, 43, 127)
YELLOW_RO = (252, 209, 22)
RED_RO = (206, 17, 38)
BLUE_UK = (1, 33, 105)
RED_UK = (200, 16, 46)
WHITE = (255, 255, 255)


def germany(u, v):
    return BLACK if v < 1 / 3 else RED_DE if v < 2 / 3 else GOLD


def romania(u, v):
    return BLUE_RO if u < 1 / 3 else YELLOW_RO if u < 2 / 3 else RED_RO


def united_kingdom(u, v):
    # In the flag's own units, 60 x 30, squeezed to 3:2 like the others.
    x, y = u * 60, v * 30
    dx, dy = x - 30, y - 15
    if abs(dx) < 3 or abs(dy) < 3:
        return RED_UK
    if abs(dx) < 5 or abs(dy) < 5:
        return WHITE
    # The saltire: white bands 6 wide along both diagonals, a red band 2 wide inside each,
    # beside the diagonal's centre line on the side that turns with the quadrant.
    length = math.hypot(60, 30)
    for sign in (1, -1):
        distance = (30 * dx - sign * 60 * dy) / length
        if abs(distance) < 3:
            red_side = 1 if (dx > 0) == (sign > 0) else -1
            if 0 < distance * red_side * (1 if dy < 0 else -1) < 2:
                return RED_UK
            return WHITE
    return BLUE_UK


def render(flag):
    rows = []
    for py in range(HEIGHT):
        row = bytearray([0])
        for px in range(WIDTH):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = flag((px + (sx + 0.5) / SAMPLES) / WIDTH, (py + (sy + 0.5) / SAMPLES) / HEIGHT)
                    for i in range(3):
                        total[i] += colour[i]
            row += bytes(round(t / SAMPLES**2) for t in total)
        rows.append(bytes(row))
    return png(b"".join(rows))


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent.parent / "src" / "l10n" / "flags"
    folder.mkdir(exist_ok=True)
    for code, flag in (("de", germany), ("en", united_kingdom), ("ro", romania)):
        (folder / f"{code}.png").write_bytes(render(flag))
