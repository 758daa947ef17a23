#!/usr/bin/env python3
"""Draws the program's icon, a magnifier over a page of memory cells, and
writes it as Kavoster.ico: a 32 x 32 and a 16 x 16 image at 16 colours.

The .ico is committed beside this script; run it again after changing the
picture:  python3 ui/res/make-icon.py [output.ico]
"""
import math
import os
import struct
import sys

# The standard 16-colour palette, in the order every 4-bit Windows icon uses.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, NAVY, TEAL = 0, 1, 4, 6
BLUE, AQUA, WHITE = 12, 14, 15
CLEAR = None

# At 16 x 16 a drawn circle turns lopsided, so the small image is drawn
# pixel by pixel: k black, w white, n navy, b blue, c aqua, t teal,
# r dark red, . transparent.
SMALL = """
kkkkkkkkkkk.....
kwwwwwwwwwk.....
kwbwnwbwnwk.....
kwwwwwwwwwk.....
kwnwbwnwbwk.....
kwwwwwwkkkkk....
kwbwnwkctccck...
kwwwwkcwccccck..
kwnwbktctcccck..
kwwwwkccccccck..
kwbwnktctcccck..
kwwwwwkccccck...
kwnwbwnkkkkkrk..
kwwwwwwwwwk.krk.
kkkkkkkkkkk..krk
..............kr
"""
SMALL_COLOURS = {'k': BLACK, 'w': WHITE, 'n': NAVY, 'b': BLUE, 'c': AQUA, 't': TEAL,
                 'r': DARK_RED, '.': CLEAR}


def draw_large():
    """The 32 x 32 picture as rows of palette indices (CLEAR where transparent)."""
    size = 32
    px = [[CLEAR] * size for _ in range(size)]

    def put(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            px[y][x] = colour

    # The page: white, black edge, rows of memory cells in alternating blues.
    left, top, right, bottom = 1, 1, 22, 26
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = x in (left, right) or y in (top, bottom)
            put(x, y, BLACK if edge else WHITE)
    for row, y in enumerate(range(top + 2, bottom - 2, 4)):
        for col, x in enumerate(range(left + 2, right - 2, 3)):
            colour = NAVY if (row + col) % 3 else BLUE
            for dy in range(2):
                for dx in range(2):
                    put(x + dx, y + dy, colour)

    # The magnifier: a lens that tints what lies under it, a black rim, a glint
    # and a handle towards the lower right corner.
    cx, cy, radius, rim = 18.0, 17.0, 8.0, 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius - rim:
                put(x, y, TEAL if px[y][x] in (NAVY, BLUE) else AQUA)
            elif d <= radius:
                put(x, y, BLACK)
    gx, gy = round(cx - radius * 0.45), round(cy - radius * 0.45)
    for x, y in ((gx, gy), (gx + 1, gy), (gx, gy + 1)):
        put(x, y, WHITE)
    for t in range(int(cx + radius / math.sqrt(2)) - 1, size):
        for w in range(-2, 3):
            colour = BLACK if abs(w) == 2 else DARK_RED
            put(t + w, t - w - 1, colour)
            put(t + w + 1, t - w - 1, colour)
    return px


def draw(size):
    if size == 16:
        rows = SMALL.split()
        assert len(rows) == 16 and all(len(r) == 16 for r in rows), rows
        return [[SMALL_COLOURS[c] for c in r] for r in rows]
    return draw_large()


def icon_image(size):
    """One icon image: BITMAPINFOHEADER, palette, colour bits, mask bits."""
    px = draw(size)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor_bits = bytearray()
    and_bits = bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        row = px[y]
        line = bytearray(xor_stride)
        mask = bytearray(and_stride)
        for x, colour in enumerate(row):
            index = 0 if colour is CLEAR else colour
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if colour is CLEAR:
                mask[x // 8] |= 0x80 >> (x % 8)
        xor_bits += line
        and_bits += mask
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0,
                         len(xor_bits) + len(and_bits), 0, 0, 0, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bytes(xor_bits) + bytes(and_bits)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'Kavoster.ico')
    images = [(32, icon_image(32)), (16, icon_image(16))]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    for size, image in images:
        data += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    for _, image in images:
        data += image
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
