"""The cluster on one machine: quvcore.cfg beside this script makes the run
the cluster's master with one client on this machine ("localhost"); the
master starts the client, which opens a window of its own and repeats over
loopback what the master does, frame by frame in step, without running the
script itself. A box circles in both windows. After a few seconds (and at
least a hundred frames) the master prints its client's name ("client
localhost") and quits, and the client ends with it. Run it from the repository's root:

    build/bin/quvrun data/samples/cluster/cluster.py

(It has a folder of its own for its quvcore.cfg: the cluster options are
read before any script runs.)
"""

import math
import sys
import threading
import time

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window; the client opens its own
box = send(0, 0, -1, '../box.osgt', 0.0)            # load the box (the client loads it too)


frames = 0


def move(event):
    global frames
    frames += 1
    angle = time.time() * 2.0
    send(2, box, 0, '', 1.5 * math.cos(angle), 1.82, 6.0 + 1.5 * math.sin(angle))   # move it


_quvcore._ipcSendEx(1, (UPDATE_EVENT, move, 1, 0, 0))   # call move every frame, on the master only


def report():
    time.sleep(3.0)                                 # a few seconds, and at least
    while frames < 100:                             # a hundred frames, however slowly
        time.sleep(0.1)                             # this machine draws
    mask = send(301, 2, 0, 'localhost')             # the mask bit of the client of that name
    say('client', send(301, 3, mask))   # the name of the client of that mask
    send(63)                                        # quit: the master ends, and the client with it


threading.Thread(target=report).start()
