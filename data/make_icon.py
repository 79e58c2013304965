#!/usr/bin/env python3
"""Draws the program's icon "MAINICON", 32 x 32 in 16 colours, and writes it
as mainicon.png (4-bit palette, one transparent entry) and mainicon.ico
(one 4-bit image with its mask) beside this script.

A clipboard with a sheet of paper and a globe in front of it: a web address
on its way into a list. Run it again after changing the drawing; the output
is the same byte for byte on every run.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32

# The 16 colours of the standard palette, in their usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
# The picture never uses fuchsia; the PNG gives its entry to transparency.
CLEAR = FUCHSIA


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    def frame(x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            px[y0][x] = px[y1][x] = colour
        for y in range(y0, y1 + 1):
            px[y][x0] = px[y][x1] = colour

    # The board, with rounded corners and a lit upper-left edge.
    rect(4, 3, 25, 30, OLIVE)
    frame(4, 3, 25, 30, BLACK)
    for x, y in ((4, 3), (25, 3), (4, 30), (25, 30)):
        px[y][x] = CLEAR
    rect(5, 4, 24, 4, YELLOW)
    rect(5, 4, 5, 29, YELLOW)

    # The sheet with its lines of text and a shadow.
    rect(8, 7, 22, 27, WHITE)
    rect(23, 8, 23, 28, BLACK)
    rect(9, 28, 23, 28, BLACK)
    for y in (11, 14, 17, 20, 23):
        rect(10, y, 20 if y != 23 else 15, y, GRAY)
    rect(10, 8, 14, 8, NAVY)  # the entry's title

    # The clip.
    rect(10, 1, 19, 6, SILVER)
    frame(10, 1, 19, 6, BLACK)
    px[1][10] = px[1][19] = CLEAR
    rect(13, 2, 16, 3, GRAY)
    rect(11, 5, 18, 5, GRAY)

    # The globe: blue sea, green land, a navy rim and a lit edge.
    cx, cy, r = 23.5, 23.5, 7.6
    land = [(20.5, 20.0, 3.2, 2.2), (26.5, 24.5, 2.6, 3.6), (21.0, 27.5, 2.4, 1.4)]
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d > r:
                continue
            colour = BLUE
            for lx, ly, rx, ry in land:
                if ((x + 0.5 - lx) / rx) ** 2 + ((y + 0.5 - ly) / ry) ** 2 <= 1.0:
                    colour = LIME if x + y < 47 else GREEN
            if d > r - 1.0:
                colour = NAVY
            elif d > r - 2.0 and (x + 0.5 - cx) + (y + 0.5 - cy) < -6.5:
                colour = AQUA
            px[y][x] = colour
    return px


def png_bytes(px):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(
        b"\x00" + bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2)) for row in px
    )
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    alpha = bytes(255 if i != CLEAR else 0 for i in range(CLEAR + 1))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
        + chunk(b"PLTE", palette)
        + chunk(b"tRNS", alpha)
        + chunk(b"IDAT", zlib.compress(rows, 9))
        + chunk(b"IEND", b"")
    )


def ico_bytes(px):
    # Rows are stored bottom-up; a masked pixel is black in the colour plane.
    colours = b"".join(
        bytes(
            ((0 if row[x] == CLEAR else row[x]) << 4) | (0 if row[x + 1] == CLEAR else row[x + 1])
            for x in range(0, SIZE, 2)
        )
        for row in reversed(px)
    )
    mask = b""
    for row in reversed(px):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if row[x] == CLEAR else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    image = header + palette + colours + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 22)
    return directory + image


def preview_ppm(px, scale):
    """A large view for looking at the drawing: mainicon.py --preview > x.ppm"""
    out = [b"P6 %d %d 255\n" % (SIZE * scale, SIZE * scale)]
    for row in px:
        line = b"".join(bytes(PALETTE[c] if c != CLEAR else (0xE0, 0xE0, 0xE0)) * scale for c in row)
        out.append(line * scale)
    return b"".join(out)


def main():
    px = draw()
    if "--preview" in sys.argv[1:]:
        sys.stdout.buffer.write(preview_ppm(px, 8))
        return
    here = Path(__file__).resolve().parent
    (here / "mainicon.png").write_bytes(png_bytes(px))
    (here / "mainicon.ico").write_bytes(ico_bytes(px))


if __name__ == "__main__":
    main()
