"""The tour: a torus lit by a light that circles it, standing over a checker
floor, both drawn through the scene composer; a text label at the top of
the window, a particle fountain on the left, a box flying a circle on an
animation path above the torus and a GUI button at the top right. Once all
of it is in place it prints "tour ready"; it ends by itself four seconds
later. Run it from the repository's root:

    build/bin/quvrun data/samples/world.py

(scripts/run-sample.sh runs it and saves a screenshot as sample.png.)
The files it loads lie beside it; the runner makes this folder the working
folder, and quvcore.cfg here sets the window's background."""

import math
import sys
import threading
import time

import _quvcore

UPDATE_EVENT = 13
GL_QUADS = 7
TEXTURE_2D = 1
GL_REPEAT = 0x2901


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def on_event(event, function):
    _quvcore._ipcSendEx(1, (event, function, 1, 0, 0))   # call the function at each such event


send(146, 0)                                        # go(): opens the window

# Lighting: the view's head light off, one light of our own that circles.
send(50, send(297, 68, 0), 0)                       # head light of view 0 off
light = send(24, 0, -1, '', 0.0)                    # a light at the root of scene 0
send(156, light, 0, '', 1.0)                        # its intensity

# The lit models hang under one group drawn through the scene composer.
lit = send(166, 0, -1)                              # a group at the root of scene 0
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')   # the composer file
send(292, 6, lit, '', float(composer))              # the group draws through it

torus = send(0, 0, lit, 'torus.obj', 0.0)           # load the model under the group
send(2, torus, 0, '', 0.0, 1.3, 7.0)                # 7 ahead, a little below the eye
send(3, torus, 0, '', 1.0, 0.0, 0.0, 60.0)          # tip it towards the eye (degrees)
send(11, torus, 0, '', 1.0, 0.55, 0.2)              # paint it orange

# The floor: a quad built on the fly, its texture repeated 10 times a side.
send(34, GL_QUADS, 0, '')                           # start a layer of quads
for corner_x, corner_z in ((-10, 0), (10, 0), (10, 20), (-10, 20)):
    send(202, 0, 0, '', 0.0, 1.0, 0.0)              # normal facing up
    send(235, 0, 0, '', (corner_x + 10) / 2.0, corner_z / 2.0)   # texture coordinate
    send(36, 0, 0, '', float(corner_x), 0.0, float(corner_z))   # vertex
floor = send(35, 0, lit)                            # end the layer: the floor node
checker = send(20, TEXTURE_2D, 0, 'checker.png')    # load the picture as a 2D texture
for axis in (0, 1):
    send(191, checker, axis, '', float(GL_REPEAT))  # repeat it along s and t
send(18, floor, checker, '')                        # put it on the floor
send(292, 14, floor, '', float(composer), float(0x800), -1.0)   # its texture becomes an effect

# A label in the screen layer (coordinates are fractions of the window).
label = send(22, 0, -3, 'Quvane tour')              # text in the screen layer
send(17, label, 4)                                  # centred on its position
send(2, label, 0, '', 0.5, 0.9, 0.0)                # top middle

# A particle fountain on the left; it shoots along its -z, so turn it up.
fountain = send(0, 0, -1, 'fountain.osgt', 0.0)     # load the particle system
send(2, fountain, 0, '', -2.2, 0.8, 6.0)            # left, 6 ahead
send(194, fountain, 0, '', -0.7071068, 0.0, 0.0, 0.7071068)   # turn it (a quaternion)

# A small box flying a circle above the torus on an animation path.
box = send(0, 0, -1, 'box.osgt', 0.0)               # load the box
send(4, box, 0, '', 0.3, 0.3, 0.3)                  # scale it down
path = send(243)                                    # a new animation path
for step in range(9):
    angle = 2.0 * math.pi * step / 8
    point = send(244)                               # a control point
    send(252, point, 0, '', 1.8 * math.cos(angle), 3.0, 5.0 + 1.8 * math.sin(angle))  # its position
    send(245, path, point, '', step * 0.5)          # at 0.5 s steps on the path
send(246, path, 1)                                  # loop: start again at the end
send(351, path, box, '', 4.0, 0.0, 0.0)             # link: the path drives the box
send(250, path, 0)                                  # unpause the path

# A button on a canvas drawn over the window (canvas pixels from bottom left).
canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)   # a GUI canvas
send(399, 3, canvas, '', 0.0)                       # drawn flat over the window
button = send(113, 0, canvas, 'Press me', 1.0)      # a push button with its label
send(2, button, 0, '', 680.0, 540.0, 0.0)           # near the top right corner

started = time.time()


def circle_light(event):
    angle = 1.5 * (time.time() - started)
    send(40, light, 0, '', 4.0 * math.cos(angle), 3.0, 4.0 + 3.0 * math.sin(angle), 1.0)  # light position


on_event(UPDATE_EVENT, circle_light)


def tour():
    # Give the fountain two seconds to fill and the window a few frames to
    # show it all, then say so; the run ends four seconds later.
    time.sleep(2.0)
    first = send(79, -28)                           # the frame number
    while send(79, -28) < first + 3:                # three more frames drawn
        time.sleep(0.01)
    sys.stdout.write('tour ready\n')
    sys.stdout.flush()
    time.sleep(4.0)
    send(63)                                        # quit


threading.Thread(target=tour).start()
