#!/usr/bin/env python3
"""Draws the program's icon "MAINICON", 32 x 32 in 16 colours, and writes it
as mainicon.png (4-bit palette, one transparent entry) beside this script.
The same picture, drawn again at 16, 20 and 22 pixels and scaled by whole
factors, gives the desktop's icon sizes in icons/ (zarbel-16.png ...
zarbel-256.png), sharp at each size, and the sizes Windows asks of
mainicon.ico: the 4-bit 32 x 32 image first, then 16, 20, 24, 32 and 48 in
32-bit colour with alpha, and 256 as PNG. The notification area takes 16 at
96 dpi, 20 at 120, 24 at 144; a size missing would be shrunk from a larger
one until the sheet's lines vanish.

A clipboard with a sheet of paper and a globe in front of it: a web address
on its way into a list. Run it again after changing the drawing; the output
is the same byte for byte on every run. "--out DIR" writes into DIR instead.
"--installer-bitmap FILE" writes only the picture of the installer's welcome
and finish pages: 164 x 314 pixels, the icon four times its size on a pale
ground, as a 24-bit BMP.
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

# The picture on each pixel grid it is drawn for: rectangles as inclusive
# pixel corners (x0, y0, x1, y1), text lines as (x0, x1, y), the globe as
# centre and radius with its land as ellipses (centre x, centre y, radii).
# The lit half of the land lies where x + y is below "lit"; the rim's lit
# arc where the offset from the centre sums below "glow".
DESIGNS = {
    32: dict(
        board=(4, 3, 25, 30), sheet=(8, 7, 22, 27),
        lines=[(10, 20, 11), (10, 20, 14), (10, 20, 17), (10, 20, 20), (10, 15, 23)],
        title=(10, 14, 8), clip=(10, 1, 19, 6), hole=(13, 2, 16, 3), lip=(11, 18, 5),
        globe=(23.5, 23.5, 7.6), lit=47, glow=-6.5,
        land=[(20.5, 20.0, 3.2, 2.2), (26.5, 24.5, 2.6, 3.6), (21.0, 27.5, 2.4, 1.4)],
    ),
    22: dict(
        board=(2, 2, 17, 21), sheet=(5, 5, 14, 18),
        lines=[(6, 13, 8), (6, 13, 10), (6, 13, 12), (6, 10, 14)],
        title=(6, 9, 6), clip=(6, 0, 13, 4), hole=(9, 1, 10, 2), lip=(8, 11, 3),
        globe=(16.0, 16.0, 5.4), lit=32, glow=-4.5,
        land=[(14.1, 13.75, 2.2, 1.5), (18.2, 16.8, 1.8, 2.5), (14.4, 18.9, 1.65, 1.0)],
    ),
    20: dict(
        board=(2, 2, 15, 19), sheet=(5, 5, 12, 16),
        lines=[(6, 11, 8), (6, 11, 10), (6, 11, 12), (6, 9, 14)],
        title=(6, 9, 6), clip=(6, 0, 11, 4), hole=(8, 1, 9, 2), lip=(7, 10, 3),
        globe=(14.5, 14.5, 4.9), lit=29, glow=-4.1,
        land=[(12.8, 12.45, 2.0, 1.36), (16.5, 15.25, 1.64, 2.27), (13.05, 17.15, 1.5, 0.91)],
    ),
    16: dict(
        board=(1, 2, 12, 15), sheet=(4, 4, 10, 12),
        lines=[(5, 9, 7), (5, 9, 9), (5, 7, 11)],
        title=(5, 7, 5), clip=(4, 0, 9, 3), hole=(6, 1, 7, 1), lip=None,
        globe=(11.75, 11.75, 4.1), lit=23, glow=-3.2,
        land=[(10.25, 10.0, 1.6, 1.1), (13.25, 12.25, 1.3, 1.8), (10.5, 13.75, 1.2, 0.7)],
    ),
}

# Each size as (drawn at, whole scale factor, clear margin).
SIZES = {
    16: (16, 1, 0), 20: (20, 1, 0), 22: (22, 1, 0), 24: (22, 1, 1), 32: (32, 1, 0),
    48: (22, 2, 2), 64: (32, 2, 0), 128: (32, 4, 0), 256: (32, 8, 0),
}
# The desktop's icon sizes, and the sizes in mainicon.ico beside its 4-bit image.
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 20, 24, 32, 48, 256)


def draw(size=SIZE):
    d = DESIGNS[size]
    px = [[CLEAR] * size for _ in range(size)]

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
    bx0, by0, bx1, by1 = d["board"]
    rect(bx0, by0, bx1, by1, OLIVE)
    frame(bx0, by0, bx1, by1, BLACK)
    for x, y in ((bx0, by0), (bx1, by0), (bx0, by1), (bx1, by1)):
        px[y][x] = CLEAR
    rect(bx0 + 1, by0 + 1, bx1 - 1, by0 + 1, YELLOW)
    rect(bx0 + 1, by0 + 1, bx0 + 1, by1 - 1, YELLOW)

    # The sheet with its lines of text and a shadow.
    sx0, sy0, sx1, sy1 = d["sheet"]
    rect(sx0, sy0, sx1, sy1, WHITE)
    rect(sx1 + 1, sy0 + 1, sx1 + 1, sy1 + 1, BLACK)
    rect(sx0 + 1, sy1 + 1, sx1 + 1, sy1 + 1, BLACK)
    for x0, x1, y in d["lines"]:
        rect(x0, y, x1, y, GRAY)
    x0, x1, y = d["title"]
    rect(x0, y, x1, y, NAVY)  # the entry's title

    # The clip.
    cx0, cy0, cx1, cy1 = d["clip"]
    rect(cx0, cy0, cx1, cy1, SILVER)
    frame(cx0, cy0, cx1, cy1, BLACK)
    px[cy0][cx0] = px[cy0][cx1] = CLEAR
    rect(*d["hole"], GRAY)
    if d["lip"]:
        x0, x1, y = d["lip"]
        rect(x0, y, x1, y, GRAY)

    # The globe: blue sea, green land, a navy rim and a lit edge.
    cx, cy, r = d["globe"]
    for y in range(size):
        for x in range(size):
            dist = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if dist > r:
                continue
            colour = BLUE
            for lx, ly, rx, ry in d["land"]:
                if ((x + 0.5 - lx) / rx) ** 2 + ((y + 0.5 - ly) / ry) ** 2 <= 1.0:
                    colour = LIME if x + y < d["lit"] else GREEN
            if dist > r - 1.0:
                colour = NAVY
            elif dist > r - 2.0 and (x + 0.5 - cx) + (y + 0.5 - cy) < d["glow"]:
                colour = AQUA
            px[y][x] = colour
    return px


def scaled(px, factor, margin):
    """Each pixel as a factor x factor block, inside a clear margin."""
    rows = [[c for c in row for _ in range(factor)] for row in px for _ in range(factor)]
    width = len(rows[0]) + 2 * margin
    pad = [CLEAR] * margin
    return ([[CLEAR] * width for _ in range(margin)] + [pad + row + pad for row in rows]
            + [[CLEAR] * width for _ in range(margin)])


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(px):
    size = len(px)
    chunk = png_chunk

    rows = b"".join(
        b"\x00" + bytes((row[x] << 4) | row[x + 1] for x in range(0, size, 2)) for row in px
    )
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    alpha = bytes(255 if i != CLEAR else 0 for i in range(CLEAR + 1))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
        + chunk(b"PLTE", palette)
        + chunk(b"tRNS", alpha)
        + chunk(b"IDAT", zlib.compress(rows, 9))
        + chunk(b"IEND", b"")
    )


def rgba_png_bytes(px):
    """32-bit colour with alpha, the form Windows reads inside an .ico."""
    size = len(px)
    rows = b"".join(
        b"\x00" + b"".join(bytes(PALETTE[c]) + b"\xff" if c != CLEAR else b"\x00" * 4 for c in row)
        for row in px
    )
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        + png_chunk(b"IDAT", zlib.compress(rows, 9))
        + png_chunk(b"IEND", b"")
    )


def mask_bytes(px):
    """The AND mask, bottom-up, each row padded to 32 bits: 1 where clear."""
    size = len(px)
    stride = (size + 31) // 32 * 4
    out = b""
    for row in reversed(px):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] == CLEAR else 0)
        out += (bits << (stride * 8 - size)).to_bytes(stride, "big")
    return out


def bgra_dib_bytes(px):
    """A 32-bit image with alpha and its mask, bottom-up, as an .ico holds it."""
    size = len(px)
    colours = b"".join(
        b"".join(bytes(reversed(PALETTE[c])) + b"\xff" if c != CLEAR else b"\x00" * 4 for c in row)
        for row in reversed(px)
    )
    mask = mask_bytes(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def ico_bytes(px, extra):
    """The 4-bit image of px first, then each (size, image bytes) of extra."""
    first = four_bit_dib_bytes(px)
    images = [(SIZE, 16, 4, first)] + [(size, 0, 32, data) for size, data in extra]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    return directory + b"".join(data for *_, data in images)


def four_bit_dib_bytes(px):
    # Rows are stored bottom-up; a masked pixel is black in the colour plane.
    colours = b"".join(
        bytes(
            ((0 if row[x] == CLEAR else row[x]) << 4) | (0 if row[x + 1] == CLEAR else row[x + 1])
            for x in range(0, SIZE, 2)
        )
        for row in reversed(px)
    )
    mask = mask_bytes(px)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    return header + palette + colours + mask


INSTALLER_BITMAP = (164, 314)
INSTALLER_GROUND = (0xE6, 0xEE, 0xF6)


def installer_bmp_bytes(px, factor=4, top=48):
    width, height = INSTALLER_BITMAP
    picture = scaled(px, factor, 0)
    left = (width - len(picture[0])) // 2

    def colour(x, y):
        inside = 0 <= y - top < len(picture) and 0 <= x - left < len(picture[0])
        index = picture[y - top][x - left] if inside else CLEAR
        return INSTALLER_GROUND if index == CLEAR else PALETTE[index]

    # Rows bottom-up, blue green red, each padded to four bytes.
    stride = (width * 3 + 3) & ~3
    rows = b"".join(
        b"".join(bytes(colour(x, y)[::-1]) for x in range(width)).ljust(stride, b"\0")
        for y in reversed(range(height))
    )
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows


def preview_ppm(px, scale):
    """A large view for looking at the drawing: make_icon.py --preview [SIZE] > x.ppm"""
    size = len(px)
    out = [b"P6 %d %d 255\n" % (size * scale, size * scale)]
    for row in px:
        line = b"".join(bytes(PALETTE[c] if c != CLEAR else (0xE0, 0xE0, 0xE0)) * scale for c in row)
        out.append(line * scale)
    return b"".join(out)


def main():
    args = sys.argv[1:]
    if "--preview" in args:
        rest = args[args.index("--preview") + 1:]
        size = int(rest[0]) if rest else SIZE
        drawn, factor, margin = SIZES.get(size, (size, 1, 0))
        sys.stdout.buffer.write(preview_ppm(scaled(draw(drawn), factor, margin), max(1, 256 // size)))
        return
    if "--installer-bitmap" in args:
        Path(args[args.index("--installer-bitmap") + 1]).write_bytes(installer_bmp_bytes(draw()))
        return
    here = Path(args[args.index("--out") + 1]) if "--out" in args else Path(__file__).resolve().parent
    px = draw()
    here.mkdir(parents=True, exist_ok=True)
    pictures = {}
    for size, (drawn, factor, margin) in SIZES.items():
        pictures[size] = scaled(draw(drawn), factor, margin)
        assert len(pictures[size]) == size
    (here / "mainicon.png").write_bytes(png_bytes(px))
    # The largest as PNG, which keeps the file small; the others as bitmaps,
    # which every version of Windows reads.
    extra = [(size, rgba_png_bytes(pictures[size]) if size == 256 else bgra_dib_bytes(pictures[size]))
             for size in ICO_SIZES]
    (here / "mainicon.ico").write_bytes(ico_bytes(px, extra))
    (here / "icons").mkdir(parents=True, exist_ok=True)
    for size in DESKTOP_SIZES:
        (here / "icons" / f"zarbel-{size}.png").write_bytes(png_bytes(pictures[size]))


if __name__ == "__main__":
    main()
