"""Content commands through plain quvrun for ids that name nothing and for
the media players not built yet: each answers its failure value with no
error, and getters that fill a buffer or a local give zeros (a path's matrix
the identity). Prints a FAILED line for a wrong value."""

import sys

from script_checks import expect, send

box = send(0, 0, -1, sys.argv[1], 1.0)
IDENTITY = [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]
CHECKS = [
    ('player', send(23, 0, 0, 'a.wav'), -1),
    ('video texture', send(21, 0, 0, 'a.avi'), -1),
    ('media time', send(59, 0, 3), 0.0),
    ('media name', send(59, 28, 3), ''),
    ('media frames', send(59, 55, 3), 0),
    ('media state', send(59, 78, 3), 0),
    ('media play', send(51, 3), None),
    ('video update', send(380, 3, 2), None),
    ('mixer filter', send(397, 8, 99), (0, 0.0, 0.0)),
    ('path matrix of a free id', send(94, 999, 13, '', 0.5), IDENTITY),
    ('bone translation', send(262, 0, 999), [0.0, 0.0, 0.0]),
    ('bone children', send(262, 12, 999), []),
    ('node animations', send(257, 0, box), []),
    ('texture size', send(338, 1, 999), [0, 0, 0]),
    ('texture border', send(338, 115, 999), [0.0, 0.0, 0.0, 0.0]),
    ('texture image', send(338, 93, 999), None),
    ('texture name', send(338, 28, 999), ''),
    ('uniform element', send(368, 999, 2), None),
    ('effect property', send(388, 1, 999, 'p'), None),
    ('composer effects', send(388, 6, 999), []),
    ('saving a texture to bytes', send(155, 999, 2, 'png'), None),
    ('particles', send(405, box, 1, '', 0.0, 0.0, 0.0, 0.0), None),
]
for label, got, wanted in CHECKS:
    expect(label, got, got == wanted and type(got) is type(wanted))
send(63)
