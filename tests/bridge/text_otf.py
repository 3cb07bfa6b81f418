"""The bridge's text and geometry test: shows "Hello" in the screen layer,
clears it, builds a red triangle across the screen's centre, turns it
green, removes one of its vertices, and steps on each time the test leaves
a file named next<N> in the working folder. Each step prints what it got; a
wrong result ends the run with exit code 10."""

import os
import sys
import threading
import time

import _quvcore


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def expect(label, value, ok):
    out(label, value)
    if not ok:
        out('FAILED:', label)
        os._exit(10)


def wait_for(name):
    for _ in range(600):
        if os.path.exists(name):
            return
        time.sleep(0.05)
    out('FAILED: no', name)
    os._exit(10)


expect('go', send(146, 0), True)
text = send(22, 0, -3, 'Hello')
expect('text', text, isinstance(text, int) and text >= 0)
send(2, text, 0, '', 0.5, 0.5, 0.0)
expect('font size', send(75, text, 3), send(75, text, 3) == 100)


GL_TRIANGLES = 4
# Fractions of the screen layer; the triangle holds its centre.
CORNERS = ((0.2, 0.2), (0.8, 0.2), (0.5, 0.8))


def steps():
    out('text shown')
    wait_for('next1')
    send(16, text, 0, '')
    out('text cleared')
    wait_for('next2')
    send(34, GL_TRIANGLES, 0, '')
    send(37, 0, 0, '', 1.0, 0.0, 0.0, 1.0)
    for x, y in CORNERS:
        send(36, 0, 0, '', x, y, 0.0)
    triangle = send(35, 0, -3)
    expect('triangle', triangle, isinstance(triangle, int) and triangle >= 0)
    out('triangle shown')
    wait_for('next3')
    for vertex in range(len(CORNERS)):
        send(305, triangle, vertex, '', 0.0, 1.0, 0.0, 1.0)
    out('triangle green')
    wait_for('next4')
    send(97, triangle, 1, '', 1.0, 1.0)
    out('vertex removed')
    wait_for('next5')
    send(63)


threading.Thread(target=steps).start()
