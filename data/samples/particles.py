"""Particles: the fountain of fountain.osgt, a particle system with an
emitter, a cone shooter and a gravity operator, sprays green particles up
from below the middle of the window. Once it is full the script stops it
(the particles go), then plays it again, and after each it prints the
state the fountain reports ("stopped: state 2", "playing: state 0").
Prints "ready" once the fountain is full and ends by itself a few seconds
later. Run it from the repository's root:

    build/bin/quvrun data/samples/particles.py
"""

import sys
import threading
import time

import _quvcore

STATE = 5                                           # the animation setting that is its state
PLAYING, STOPPED = 0, 2
# The query flags of the animation commands. The load puts the model under a
# transform that stands it upright, and a search with flags 0 looks only at
# the node it starts from, that transform, so it would never meet the
# particle system. -1 takes the node's operation mode, 0x4 unless
# quv.node.op_mode says otherwise: the search goes on below that transform.
NODE_MODE = -1


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window

fountain = send(0, 0, -1, 'fountain.osgt', 0.0)     # load the particle system
send(2, fountain, 0, '', 0.0, 0.5, 8.0)             # 8 ahead, below the eye
# It shoots along its -z: a quarter turn about x makes it shoot up.
send(194, fountain, 0, '', -0.7071068, 0.0, 0.0, 0.7071068)   # turn it (a quaternion)


def show():
    time.sleep(2.0)
    say('ready')
    time.sleep(1.5)
    send(256, STATE, fountain, '', float(STOPPED), 0.0, 0.0, NODE_MODE)   # stop: the particles go
    say('stopped: state', send(257, STATE, fountain, '', 0.0, 0.0, 0.0, NODE_MODE))
    time.sleep(2.0)
    send(256, STATE, fountain, '', float(PLAYING), 0.0, 0.0, NODE_MODE)   # play on
    say('playing: state', send(257, STATE, fountain, '', 0.0, 0.0, 0.0, NODE_MODE))
    time.sleep(2.0)
    send(63)                                        # quit


threading.Thread(target=show).start()
