#!/usr/bin/env python3
"""Draws the GUI canvas cursor, data/resources/images/cursor.png: a 32 x 32
RGBA arrow, black with a white outline, its tip at the top left pixel, on a
transparent ground. Run from the repository root; it overwrites the file."""

import os

from png_file import png

SIZE = 32


def inside_arrow(x, y):
    # A wedge from the tip down to row 22, then a stem going down and right.
    if y <= 22 and x <= y * 0.62:
        return True
    return 12 <= y <= 29 and 0.55 * y - 1 <= x <= 0.55 * y + 3 and y >= 1.4 * x - 4


def pixel(x, y):
    if inside_arrow(x, y):
        near_edge = any(not inside_arrow(x + dx, y + dy)
                        for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        return (255, 255, 255, 255) if near_edge else (0, 0, 0, 255)
    return (0, 0, 0, 0)


def main():
    # PNG rows run top down; the arrow's tip is the top left pixel.
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    path = os.path.join('data', 'resources', 'images', 'cursor.png')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(png(SIZE, SIZE, rows))


if __name__ == '__main__':
    main()
