"""Fixed-function conversion of a loaded model from a script. The model the
test wrote ('tinted.osgt': a quad of four vertex colours, unlit, with a
texture modulating them) is loaded by command 0 four units in front of view
0 (at 90 degrees, set by 65) and saved drawn fixed-function as 'plain.bmp'.
Then it is removed (145) and loaded again with the conversion's load flags
(0x800 textures, 0x1000 material colours) under the scene composer (360
selector 2, 292 selector 6) and saved as 'converted.bmp'. It prints what it
checks, a FAILED line on a wrong value, 'conversion done' at the end, and
quits."""

from script_checks import every_few_frames, expect, out, send

CONVERT = 0x800 | 0x1000

go = send(146, 0)
expect('go', go, go is True)
send(65, 0, 0, '', 90.0, 1.0)
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
expect('composer', composer, isinstance(composer, int) and composer >= 0)


def load(flags):
    node = send(0, 0, -1, 'tinted.osgt', float(flags))
    expect('loaded', node, isinstance(node, int) and node >= 0)
    send(2, node, 0, '', 0.0, 1.82, 4.0)
    return node


model = [load(0)]


def convert():
    send(145, model[0], 1)
    model[0] = load(CONVERT)
    send(292, 6, model[0], '', float(composer), 0.0)


def finish():
    out('conversion done')
    send(63)


steps = [
    lambda: send(333, 10, 0, 'plain.bmp'),
    convert,
    lambda: send(333, 10, 0, 'converted.bmp'),
    finish,
]
every_few_frames(steps)
