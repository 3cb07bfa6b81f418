"""Models and lights: a torus loaded from an .obj file and the coloured box
of box.osgt, lit by a spot light from above and a dim light from the side
instead of the view's head light, drawn through the scene composer. The
spot light swings from side to side in front of them. Prints "ready" once drawn and ends by
itself a few seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/models_lights.py
"""

import math
import sys
import threading
import time

import _quvcore


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window
send(50, send(297, 68, 0), 0)                       # switch view 0's head light off

scene = send(166, 0, -1)                            # a group at the root of scene 0
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')   # read the scene composer
send(292, 6, scene, '', float(composer))            # the group draws through it

torus = send(0, 0, scene, 'torus.obj', 0.0)         # load a model under the group
send(2, torus, 0, '', -1.0, 1.6, 6.0)               # place it ahead, left of the middle
send(3, torus, 0, '', 1.0, 0.0, 0.0, 70.0)          # turn it about x (degrees)
send(11, torus, 0, '', 0.3, 0.6, 1.0)               # colour it light blue

box = send(0, 0, -1, 'box.osgt', 0.0)               # a model with colours of its own, unlit
send(2, box, 0, '', 1.8, 1.6, 6.0)                  # right of the middle
send(96, box, 0, '', 30.0, 20.0, 0.0)               # turn it: heading, pitch, roll

spot = send(24, 0, -1, '', 0.0)                     # a light at the root of scene 0
send(41, spot, 0, '', 0.0, -0.6, 0.8)               # it shines down and ahead
send(46, spot, 0, '', 35.0)                         # as a spot of 35 degrees
send(45, spot, 0, '', 8.0)                          # brighter in its middle

side = send(24, 0, -1, '', 0.0)                     # a second light
send(40, side, 0, '', 1.0, 0.5, -1.0, 0.0)          # directional (w 0), from the right
send(156, side, 0, '', 0.3)                         # and dim


def swing(event):
    send(40, spot, 0, '', -1.0 + 1.5 * math.sin(time.time() * 2.0), 4.0, 3.0, 1.0)   # move the spot


_quvcore._ipcSendEx(1, (13, swing, 1, 0, 0))        # call swing every frame (UPDATE_EVENT)


def finish():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    time.sleep(3.0)
    send(63)                                        # quit


threading.Thread(target=finish).start()
