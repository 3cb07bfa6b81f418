"""Stereo: window 0 draws the scene twice side by side, the left eye's
view in the left half and the right eye's in the right, as a head-mounted
display or a 3D television that takes side-by-side pictures wants them. Mesa draws this mode and the red-cyan one (0x8); the
interlaced and checkerboard modes also need a stencil buffer
("quv.stencil = 1" in quvcore.cfg), and quad-buffered stereo a driver
with stereo visuals. Prints "ready" once drawn and ends by itself a few
seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/stereo.py
"""

import sys
import threading
import time

import _quvcore

SIDE_BY_SIDE = 0x40


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window
send(307, 0, SIDE_BY_SIDE)                          # window 0 draws side by side
say('stereo mode', hex(send(332, 71, 0)))   # the mode window 0 reports

torus = send(0, 0, -1, 'torus.obj', 0.0)            # a torus
send(2, torus, 0, '', 0.0, 1.82, 9.0)               # 9 ahead at eye height
send(3, torus, 0, '', 1.0, 0.0, 0.0, 70.0)          # tipped towards the eye
send(11, torus, 0, '', 1.0, 0.8, 0.3)               # yellow
box = send(0, 0, -1, 'box.osgt', 0.0)               # a box nearer the eyes
send(2, box, 0, '', 0.6, 1.3, 5.0)                  # 5 ahead, right and below
send(4, box, 0, '', 0.5, 0.5, 0.5)                  # scaled down


def finish():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    time.sleep(3.0)
    send(63)                                        # quit


threading.Thread(target=finish).start()
