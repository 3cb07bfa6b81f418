"""Shadows and fog: a torus floats over a wide floor and casts its shadow
on it from a light shining from above; grey fog thickens with distance, so
the far floor fades into it. Both models draw through the scene composer,
which makes the shadows and the fog. Prints "ready" once drawn and ends by
itself a few seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/shadows_fog.py
"""

import sys
import threading
import time

import _quvcore

GL_QUADS = 7
GL_LINEAR = 0x2601
GL_LIGHTING = 0x0B50


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window
send(50, send(297, 68, 0), 0)                       # switch view 0's head light off

group = send(166, 0, -1)                            # a group at the root of scene 0
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')   # read the scene composer
send(292, 6, group, '', float(composer))            # the group draws through it

# The floor: one quad from 2 to 60 ahead, its normal up.
send(34, GL_QUADS, 0, '')                           # start a layer of quads
send(37, 0, 0, '', 0.8, 0.8, 0.75, 1.0)             # its colour
for corner_x, corner_z in ((-15, 2), (15, 2), (15, 60), (-15, 60)):
    send(202, 0, 0, '', 0.0, 1.0, 0.0)              # the normal of the next vertex
    send(36, 0, 0, '', float(corner_x), 0.0, float(corner_z))   # a vertex
floor = send(35, 0, group)                          # end the layer: the floor under the group
send(73, floor, GL_LIGHTING, '', 1.0)               # lights shade the floor
send(292, 14, floor, '', float(composer), float(0x1000), -1.0)   # its colour becomes an effect

torus = send(0, 0, group, 'torus.obj', 0.0)         # load the torus under the group
send(2, torus, 0, '', 0.8, 1.6, 7.0)                # over the floor, 7 ahead
send(3, torus, 0, '', 1.0, 0.0, 0.0, -50.0)         # its top tipped towards the eye
send(11, torus, 0, '', 0.9, 0.3, 0.3)               # red

sun = send(24, 0, -1, '', 0.0)                      # a light at the root of scene 0
send(40, sun, 0, '', 1.0, 1.5, -0.5, 0.0)           # directional (w 0), from above right
send(394, 1, sun, '', 1.0)                          # it casts shadows

send(201, 0, 0, '', 0.6, 0.65, 0.7, 1.0)            # fog colour of scene 0
send(200, 0, GL_LINEAR, '', 5.0, 40.0, 0.0)         # linear fog from 5 to 40 units


def finish():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    time.sleep(3.0)
    send(63)                                        # quit


threading.Thread(target=finish).start()
