"""A render node through the render-node commands. Loads the box given as the
first argument 5 units ahead of view 0 and adds a render node to scene 0
(command 43) that draws the world once more inside the window's pass (nested),
straight into the frame buffer, in a 64 x 64 viewport at the window's corner
(command 44), then prints what command 67 reads back. Three states are
announced and each held for at least a second and until the test has read
the window (it writes the file 'read <state>'), at most 30 seconds: 'plain',
'auto-cull' (on, nothing watched) and 'watched' (the box watched). A wrong
answer ends the run with exit code 10."""

import os
import sys
import time

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*words):
    print(*words)
    sys.stdout.flush()


def expect(label, value, wanted):
    if value != wanted:
        say('FAILED:', label, value, wanted)
        sys.exit(10)


send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
send(2, box, 0, '', 0.0, 1.82, 5.0)

node = send(43, 0)
say('render node', node)
send(44, 12, node, '', 2, 0)
send(44, 0, node, '', 2)
send(44, 2, node, '', 0, 0, 64, 64)
send(44, 9, node, '', 0.0, 0.0, 1.0, 1.0)
expect('67/0', send(67, node, 0), 2)
expect('67/2', send(67, node, 2), [0, 0, 64, 64])
expect('67/9', send(67, node, 9), [0.0, 0.0, 1.0, 1.0])
expect('67/12', send(67, node, 12), 2)
expect('67/5 of a box', send(67, box, 5), None)
expect('67/7 of a box', send(67, box, 7), 1)
expect('67/13', send(67, node, 13), 0)
expect('67/14', send(67, node, 14), None)
say('67/5', type(send(67, node, 5)).__name__)

frames = 0
state = None
since = 0.0
STATES = ['plain', 'auto-cull', 'watched', 'done']


def held(now):
    """Whether the state was held long enough and the test has read it."""
    return now - since >= 30.0 or (now - since >= 1.0 and os.path.exists('read ' + state))


def enter(name, now):
    global state, since
    state, since = name, now
    say('state', name)


def on_update(event):
    global frames
    frames += 1
    now = time.monotonic()
    if state is None:
        if frames >= 3:
            enter('plain', now)
    elif state == 'plain' and held(now):
        send(44, 14, node, '', 1)
        enter('auto-cull', now)
    elif state == 'auto-cull' and held(now):
        send(44, 15, node, '', box)
        enter('watched', now)
    elif state == 'watched' and held(now):
        enter('done', now)
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
