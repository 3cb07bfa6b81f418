"""Picks, coordinate conversions and stereo through the window commands.
Loads the box given as the first argument 5 units ahead of view 0 and, from
update handlers on the main thread, prints what commands 177, 279 and 217
answer in mono, then switches window 0 to side by side (command 307 with
0x40) and prints what command 15 picks in each half. Each state is announced
('state mono', 'state side by side') and held for at least a second and
until the test has read the window (it then writes the file 'read mono' or
'read side by side' into the working folder), at most 30 seconds; then the
loop ends. A wrong type ends the run with exit code 10."""

import math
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


def numbers(values):
    return ' '.join('%.4f' % v for v in values)


def check_list(label, value, length):
    if not isinstance(value, list) or len(value) != length:
        say('FAILED:', label, value)
        sys.exit(10)


send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
say('box', box)
send(2, box, 0, '', 0.0, 1.82, 5.0)
# Turned about the view axis: the line under the window's centre would
# otherwise run along the diagonal where the near face's two triangles meet.
angle = math.radians(20.0)
send(194, box, 0, '', 0.0, 0.0, math.sin(angle / 2), math.cos(angle / 2))

frames = 0
state = None
since = 0.0


def pick_info(x, y):
    hit = send(177, 0, -1, '', x, y, -1, 1)
    say('177', '%.2f %.2f' % (x, y), hit.valid, hit.node.id, numbers(hit.point), numbers(hit.normal))


def pick_node(x, y):
    node = send(15, 0, -1, '', x, y, -1, 1)
    say('15', '%.2f %.2f' % (x, y), node.id)


def mono():
    pick_info(0.5, 0.5)
    pick_info(0.02, 0.02)
    screen = send(279, 0, 3, '', 0.0, 1.82, 5.0, 0)
    check_list('279', screen, 3)
    say('279', numbers(screen))
    line = send(217, 0, 3, '', 0.5, 0.5, 0.0, 0)
    check_list('217', line, 6)
    say('217', numbers(line))


def side_by_side():
    send(307, 0, 0x40)
    for x in (0.25, 0.75, 0.5):
        pick_node(x, 0.5)


def held(now):
    """Whether the state was held long enough and the test has read it."""
    return now - since >= 30.0 or (now - since >= 1.0 and os.path.exists('read ' + state))


def on_update(event):
    global frames, state, since
    frames += 1
    now = time.monotonic()
    if state is None and frames >= 3:
        mono()
        state, since = 'mono', now
        say('state mono')
    elif state == 'mono' and held(now):
        side_by_side()
        state, since = 'side by side', now
        say('state side by side')
    elif state == 'side by side' and held(now):
        state = 'done'
        say('state done')
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
