#!/usr/bin/env python3
"""Draws the program's icon: one 32x32 image, 32 bits per pixel - a green disc with a white
arrow that turns back to the left. Writes Parvello.ico beside this script."""
import math
import os
import struct

SIZE = 32


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = math.hypot(x - cx, y - cy)
    if r > 15.5:
        return (0, 0, 0, 0)
    # the disc, a little darker towards its rim
    shade = int(40 * r / 15.5)
    colour = (40 - shade // 2, 150 - shade, 70 - shade // 2, 255)
    # the arrow's arc: three quarters of a ring, open at the top left
    angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
    if 6.5 <= r <= 9.5 and not (100 <= angle <= 170):
        return (255, 255, 255, 255)
    # the arrow head at the arc's open end, pointing left
    hx, hy = 7.0, 10.5
    if 0 <= x - hx <= 7 and abs(y - hy) <= (x - hx) * 0.75:
        return (255, 255, 255, 255)
    return colour


def main():
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up, as bitmaps are stored
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            rows.append(struct.pack("<BBBB", b, g, r, a))
    xor = b"".join(rows)
    and_mask = b"\x00" * (SIZE * SIZE // 8)  # the alpha channel decides; the mask is all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    icon = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22) + image
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Parvello.ico"), "wb") as f:
        f.write(icon)


if __name__ == "__main__":
    main()
