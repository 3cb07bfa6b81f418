"""Text and geometry built on the fly: a title in the screen layer, a word
of text standing in the world, and a fan of triangles the script builds
vertex by vertex with a colour at each; every frame the script moves the
fan's middle vertex and paints it a new colour. Prints "ready" once drawn
and ends by itself a few seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/text_geometry.py
"""

import math
import sys
import threading
import time

import _quvcore

GL_TRIANGLE_FAN = 6
ALIGN_CENTER_CENTER = 4


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window

title = send(22, 0, -3, 'Text and geometry')        # text in the screen layer
send(17, title, ALIGN_CENTER_CENTER)                # centred on its position
send(2, title, 0, '', 0.5, 0.9, 0.0)                # x, y as fractions of the window
send(197, title, 60)                                # its font size

word = send(22, 0, -1, 'Hello')                     # text in the world, scene 0
send(17, word, ALIGN_CENTER_CENTER)                 # centred on its position
send(2, word, 0, '', 1.6, 2.4, 6.0)                 # right, above the eye, 6 ahead
send(11, word, 0, '', 1.0, 0.9, 0.2)                # yellow

# A fan: the middle vertex first, then the rim, each with its colour.
send(34, GL_TRIANGLE_FAN, 0, '')                    # start a layer of a triangle fan
send(37, 0, 0, '', 1.0, 1.0, 1.0, 1.0)              # colour of the next vertices: white
send(36, 0, 0, '', -1.2, 1.6, 6.0)                  # the middle vertex
for step in range(13):
    angle = 2.0 * math.pi * step / 12
    send(37, 0, 0, '', 0.5 + 0.5 * math.cos(angle), 0.5 + 0.5 * math.sin(angle), 0.6, 1.0)  # rim colour
    send(36, 0, 0, '', -1.2 + 1.5 * math.cos(angle), 1.6 + 1.5 * math.sin(angle), 6.0)     # rim vertex
fan = send(35, 0, -1)                               # end the layer: a new node in scene 0


def pulse(event):
    t = time.time()
    send(304, fan, 0, '', -1.2 + 0.5 * math.sin(t * 3.0), 1.6, 6.0)      # move vertex 0
    send(305, fan, 0, '', 1.0, 0.5 + 0.5 * math.sin(t * 5.0), 0.2, 1.0)  # recolour vertex 0


_quvcore._ipcSendEx(1, (13, pulse, 1, 0, 0))        # call pulse every frame (UPDATE_EVENT)


def finish():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    time.sleep(3.0)
    send(63)                                        # quit


threading.Thread(target=finish).start()
