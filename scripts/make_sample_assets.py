#!/usr/bin/env python3
"""Writes the small files the sample scripts load into data/samples/ (or the
folder given as the first argument): 'torus.obj', a torus with a normal at
every vertex and no material, so that only the scene's lights shade it;
'checker.png', a 32 x 32 picture of four grey and white squares that
repeats across a floor; 'tone.wav', half a second of a 440 Hz tone (8 kHz,
8-bit mono); and in 'character/' a small skinned character in Cal3D's XML
files: a ribbon 0.6 wide and 2 high on a chain of three bones (root, spine,
head), swaying in its cycle 'walk' and nodding in its action 'nod', and
'character.cfg', which lists them. Run from the repository root; it writes
the same bytes every time."""

import math
import os
import struct
import sys

from png_file import png

RINGS = 24      # around the torus's axis
SIDES = 12      # around its tube
RADIUS = 1.0    # from the axis to the tube's middle
TUBE = 0.4


def torus_obj():
    lines = ['# A torus of radius %g around the y axis, tube radius %g.' % (RADIUS, TUBE)]
    normals = []
    for ring in range(RINGS):
        u = 2.0 * math.pi * ring / RINGS
        for side in range(SIDES):
            v = 2.0 * math.pi * side / SIDES
            n = (math.cos(v) * math.cos(u), math.sin(v), math.cos(v) * math.sin(u))
            centre = (RADIUS * math.cos(u), 0.0, RADIUS * math.sin(u))
            lines.append('v %.4f %.4f %.4f' % tuple(c + TUBE * d for c, d in zip(centre, n)))
            normals.append('vn %.4f %.4f %.4f' % n)
    lines += normals

    def index(ring, side):
        return (ring % RINGS) * SIDES + (side % SIDES) + 1

    for ring in range(RINGS):
        for side in range(SIDES):
            a, b = index(ring, side), index(ring + 1, side)
            c, d = index(ring + 1, side + 1), index(ring, side + 1)
            # Counter-clockwise seen from outside the tube.
            lines.append('f %d//%d %d//%d %d//%d' % (a, a, d, d, c, c))
            lines.append('f %d//%d %d//%d %d//%d' % (a, a, c, c, b, b))
    return ('\n'.join(lines) + '\n').encode('ascii')


def checker_png():
    size = 32
    grey, white = (90, 90, 100, 255), (235, 235, 225, 255)
    rows = [[white if (x < size // 2) == (y < size // 2) else grey for x in range(size)] for y in range(size)]
    return png(size, size, rows)


def tone_wav():
    rate, seconds, frequency = 8000, 0.5, 440.0
    samples = bytes(int(128 + 100 * math.sin(2.0 * math.pi * frequency * i / rate))
                    for i in range(int(rate * seconds)))
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(samples), b'WAVE', b'fmt ', 16, 1, 1,
                         rate, rate, 1, 8, b'data', len(samples))
    return header + samples


SKELETON = """<SKELETON VERSION="1100" NUMBONES="3">
  <BONE ID="0" NAME="root" NUMCHILDS="1">
    <TRANSLATION>0 0 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 0 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>-1</PARENTID><CHILDID>1</CHILDID>
  </BONE>
  <BONE ID="1" NAME="spine" NUMCHILDS="1">
    <TRANSLATION>0 0.7 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 -0.7 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>0</PARENTID><CHILDID>2</CHILDID>
  </BONE>
  <BONE ID="2" NAME="head" NUMCHILDS="0">
    <TRANSLATION>0 0.7 0</TRANSLATION><ROTATION>0 0 0 1</ROTATION>
    <LOCALTRANSLATION>0 -1.4 0</LOCALTRANSLATION><LOCALROTATION>0 0 0 1</LOCALROTATION>
    <PARENTID>1</PARENTID>
  </BONE>
</SKELETON>
"""

MATERIAL = """<MATERIAL VERSION="1100" NUMMAPS="0">
  <AMBIENT>60 40 20 255</AMBIENT>
  <DIFFUSE>230 140 60 255</DIFFUSE>
  <SPECULAR>0 0 0 255</SPECULAR>
  <SHININESS>0</SHININESS>
</MATERIAL>
"""

CHARACTER = """# The sample character: skeleton, mesh, animations and material.
skeleton = skeleton.xsf
mesh = body.xmf
animation = walk.xaf
animation = nod.xaf
material = skin.xrf
"""


def ribbon_mesh():
    """A ribbon of five rows of two vertices from the feet (y 0) to the top
    (y 2), each row bound to the bone at its height."""
    rows = 5
    lines = ['<MESH VERSION="1100" NUMSUBMESH="1">',
             '  <SUBMESH NUMVERTICES="%d" NUMFACES="%d" MATERIAL="0" NUMLODSTEPS="0" NUMSPRINGS="0" '
             'NUMTEXCOORDS="0">' % (2 * rows, 4 * (rows - 1))]
    for v in range(2 * rows):
        row = v // 2
        y = 2.0 * row / (rows - 1)
        bone = 0 if y < 0.7 else 1 if y < 1.4 else 2
        lines += ['    <VERTEX ID="%d" NUMINFLUENCES="1">' % v,
                  '      <POS>%g %g 0</POS>' % (-0.3 if v % 2 == 0 else 0.3, y),
                  '      <NORM>0 0 1</NORM>',
                  '      <INFLUENCE ID="%d">1</INFLUENCE>' % bone,
                  '    </VERTEX>']
    for row in range(rows - 1):
        a, b, c, d = 2 * row, 2 * row + 1, 2 * row + 3, 2 * row + 2
        # Both sides, so the ribbon shows from behind as it turns.
        lines += ['    <FACE VERTEXID="%d %d %d" />' % face for face in ((a, b, c), (a, c, d), (a, c, b), (a, d, c))]
    lines += ['  </SUBMESH>', '</MESH>']
    return ('\n'.join(lines) + '\n').encode('ascii')


def bone_animation(duration, bone, translation_y, middle_rotation):
    """Keys at 0, half the duration and the end, turned by the rotation in the middle."""
    lines = ['<ANIMATION VERSION="1100" DURATION="%g" NUMTRACKS="1">' % duration,
             '  <TRACK BONEID="%d" NUMKEYFRAMES="3">' % bone]
    for key, time in enumerate((0.0, duration / 2.0, duration)):
        lines += ['    <KEYFRAME TIME="%g">' % time,
                  '      <TRANSLATION>0 %g 0</TRANSLATION>' % translation_y,
                  '      <ROTATION>%s</ROTATION>' % (middle_rotation if key == 1 else '0 0 0 1'),
                  '    </KEYFRAME>']
    lines += ['  </TRACK>', '</ANIMATION>']
    return ('\n'.join(lines) + '\n').encode('ascii')


def character_files():
    sway = '0 0 %.7f %.7f' % (math.sin(math.radians(15)), math.cos(math.radians(15)))
    nod = '%.7f 0 0 %.7f' % (math.sin(math.radians(20)), math.cos(math.radians(20)))
    return {'skeleton.xsf': SKELETON.encode('ascii'), 'body.xmf': ribbon_mesh(),
            'walk.xaf': bone_animation(1.0, 1, 0.7, sway), 'nod.xaf': bone_animation(0.8, 2, 0.7, nod),
            'skin.xrf': MATERIAL.encode('ascii'), 'character.cfg': CHARACTER.encode('ascii')}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join('data', 'samples')
    os.makedirs(folder, exist_ok=True)
    files = {'torus.obj': torus_obj(), 'checker.png': checker_png(), 'tone.wav': tone_wav()}
    files.update(('character/' + name, data) for name, data in character_files().items())
    for name, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
