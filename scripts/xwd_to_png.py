#!/usr/bin/env python3
"""Converts an X window dump (xwd, ZPixmap with 24 or 32 bits per pixel) to a
PNG file, with the standard library only: xwd_to_png.py dump.xwd image.png"""

import struct
import sys
import zlib


def read_xwd(data):
    header = struct.unpack('>25I', data[:100])
    header_size, version, pixmap_format = header[0], header[1], header[2]
    width, height = header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    ncolors = header[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError('only 24 or 32 bit ZPixmap dumps are supported')
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = 'big' if byte_order else 'little'

    def channel(pixel, mask):
        shift = (mask & -mask).bit_length() - 1
        return (pixel & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        row = bytearray(b'\x00')  # filter type none
        for x in range(width):
            pixel = int.from_bytes(line[x * step:(x + 1) * step], order)
            row += bytes((channel(pixel, red_mask), channel(pixel, green_mask), channel(pixel, blue_mask)))
        rows.append(bytes(row))
    return width, height, b''.join(rows)


def write_png(path, width, height, raw):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        out.write(chunk(b'IEND', b''))


def main(arguments):
    if len(arguments) != 3:
        sys.exit('usage: xwd_to_png.py dump.xwd image.png')
    with open(arguments[1], 'rb') as dump:
        width, height, raw = read_xwd(dump.read())
    write_png(arguments[2], width, height, raw)


if __name__ == '__main__':
    main(sys.argv)
