"""Picking and input: a click of any mouse button picks what lies under the
pointer in window 0 and prints it ("picked torus at x y z", "picked box
...", "picked nothing"); a key pressed prints its code ("key 97"); the
Escape key, or five seconds without input, ends the run. Prints "ready"
once drawn. Run it from the repository's root:

    build/bin/quvrun data/samples/picking_input.py
"""

import sys
import threading
import time

import _quvcore

KEYDOWN_EVENT, MOUSEDOWN_EVENT = 0, 2
FIRST_HIT = 1                                       # pick flag: only the nearest hit
KEY_ESCAPE = 65307


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window
names = {}
torus = send(0, 0, -1, 'torus.obj', 0.0)            # load the torus
send(2, torus, 0, '', -1.2, 1.82, 6.0)              # left of the middle, 6 ahead
send(3, torus, 0, '', 1.0, 0.0, 0.0, 80.0)          # facing the eye
names[torus] = 'torus'
box = send(0, 0, -1, 'box.osgt', 0.0)               # load the box
send(2, box, 0, '', 1.5, 1.82, 6.0)                 # right of the middle
names[box] = 'box'
last_input = [time.time()]


def on_mouse_down(button):
    last_input[0] = time.time()
    x, y = send(70, 1, 0, '', 1.0)                  # the pointer, as fractions of the window
    hit = send(177, 0, -1, '', x, y, -1, FIRST_HIT)   # pick window 0 there: the nearest hit
    if hit.valid:
        say('picked %s at %.1f %.1f %.1f' % ((names.get(hit.node.id, 'a part'),) + tuple(hit.point)))
    else:
        say('picked nothing')
    last_input[0] = time.time()                     # a slow pick is no idle time


def on_key_down(key):
    last_input[0] = time.time()
    say('key', key)
    if key == KEY_ESCAPE:
        send(63)                                    # quit


_quvcore._ipcSendEx(1, (MOUSEDOWN_EVENT, on_mouse_down, 1, 0, 0))   # call on_mouse_down at clicks
_quvcore._ipcSendEx(1, (KEYDOWN_EVENT, on_key_down, 1, 0, 0))       # and on_key_down at keys


def idle():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    last_input[0] = time.time()
    while time.time() - last_input[0] < 5.0:
        time.sleep(0.1)
    send(63)                                        # quit


threading.Thread(target=idle).start()
