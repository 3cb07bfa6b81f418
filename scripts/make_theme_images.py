#!/usr/bin/env python3
"""Draws the fifteen pictures of the default widget theme into
data/resources/images/theme/ (or the folder given as the first argument):
RGBA PNGs of a flat fill inside a 2-pixel border, with a mark in the theme's
highlight blue on the "down" and tick pictures and greys on the inactive
ones; the radio discs have transparent corners. Run from the repository
root; it overwrites the files and writes the same bytes every time."""

import os
import sys

from png_file import png

BLUE = (31, 140, 214, 255)
CLEAR = (0, 0, 0, 0)


def grey(level):
    return (level, level, level, 255)


# name: (width, height, shape, fill, border, mark); shape 'box' or 'disc';
# mark None, 'square' (a 36-pixel square) or 'dot' (a disc of radius 14).
PICTURES = {
    'checkbox_up': (64, 64, 'box', grey(255), grey(120), None, None),
    'checkbox_down': (64, 64, 'box', grey(255), grey(120), 'square', BLUE),
    'checkbox_up_inactive': (64, 64, 'box', grey(225), grey(170), None, None),
    'checkbox_down_inactive': (64, 64, 'box', grey(225), grey(170), 'square', grey(150)),
    'button_up': (64, 64, 'box', grey(236), BLUE, None, None),
    'button_down': (64, 64, 'box', grey(200), BLUE, 'square', BLUE),
    'button_inactive': (64, 64, 'box', grey(215), grey(170), None, None),
    'radio_up': (64, 64, 'disc', grey(250), grey(120), None, None),
    'radio_down': (64, 64, 'disc', grey(250), grey(120), 'dot', BLUE),
    'radio_up_inactive': (64, 64, 'disc', grey(220), grey(170), None, None),
    'radio_down_inactive': (64, 64, 'disc', grey(220), grey(170), 'dot', grey(140)),
    'slider_back': (256, 32, 'box', BLUE, (20, 95, 150, 255), None, None),
    'slider_back_inactive': (256, 32, 'box', grey(205), grey(160), None, None),
    'slider_tick': (64, 64, 'box', grey(248), grey(110), 'dot', BLUE),
    'slider_tick_inactive': (64, 64, 'box', grey(230), grey(170), 'dot', grey(160)),
}


def pixel(x, y, picture):
    width, height, shape, fill, border, mark, mark_colour = picture
    # Distances are measured from pixel centres.
    cx, cy = (x + 0.5) - width / 2.0, (y + 0.5) - height / 2.0
    if shape == 'disc':
        radius = min(width, height) / 2.0
        distance = (cx * cx + cy * cy) ** 0.5
        if distance > radius:
            return CLEAR
        inside = distance <= radius - 2.0
    else:
        inside = 2 <= x < width - 2 and 2 <= y < height - 2
    if not inside:
        return border
    if mark == 'square' and abs(cx) <= 18 and abs(cy) <= 18:
        return mark_colour
    if mark == 'dot' and cx * cx + cy * cy <= 14 * 14:
        return mark_colour
    return fill


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join('data', 'resources', 'images', 'theme')
    os.makedirs(folder, exist_ok=True)
    for name, picture in sorted(PICTURES.items()):
        width, height = picture[0], picture[1]
        rows = [[pixel(x, y, picture) for x in range(width)] for y in range(height)]
        with open(os.path.join(folder, name + '.png'), 'wb') as out:
            out.write(png(width, height, rows))


if __name__ == '__main__':
    main()
