"""Links: the script moves a box round a circle; a link makes the torus
follow the box every frame, 1.5 units above it (the link's offset),
without the script moving the torus at all. After two seconds the box
stops; the script reads both places back and prints how far apart they
are ("offset 0.00 1.50 0.00"), then ends by itself. Run it from the
repository's root:

    build/bin/quvrun data/samples/links.py
"""

import math
import sys
import threading
import time

import _quvcore

NODE = 0                                            # the linkable type of a node
SET_OFFSET, REMOVE = 4, 6                           # link settings


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window
box = send(0, 0, -1, 'box.osgt', 0.0)               # the leader
send(4, box, 0, '', 0.5, 0.5, 0.5)                  # scaled down
torus = send(0, 0, -1, 'torus.obj', 0.0)            # the follower
send(4, torus, 0, '', 0.5, 0.5, 0.5)                # scaled down
send(11, torus, 0, '', 0.9, 0.4, 0.9)               # violet

link = send(351, box, torus, '', float(NODE), float(NODE))   # the box's place drives the torus's
send(349, link, SET_OFFSET, '', 0.0, 1.5, 0.0)      # 1.5 above it
moving = [True]


def lead(event):
    if moving[0]:
        angle = time.time() * 2.0
        send(2, box, 0, '', 2.0 * math.cos(angle), 1.0, 8.0 + 2.0 * math.sin(angle))   # move the box


_quvcore._ipcSendEx(1, (13, lead, 1, 0, 0))         # call lead every frame (UPDATE_EVENT)


def measure():
    time.sleep(2.0)
    moving[0] = False
    frame = send(79, -28)                           # the number of frames drawn so far
    while send(79, -28) < frame + 3:                # a few frames for the link to catch up
        time.sleep(0.02)
    leader = send(352, 0, box, '', float(NODE))     # the box's position
    follower = send(352, 0, torus, '', float(NODE))   # the torus's position
    say('offset %.2f %.2f %.2f' % tuple(f - l for f, l in zip(follower, leader)))
    send(349, link, REMOVE)                         # remove the link
    send(63)                                        # quit


threading.Thread(target=measure).start()
