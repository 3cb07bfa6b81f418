"""The bridge's text and geometry test: shows "Hello" in the screen layer,
clears it, and steps on each time the test leaves a file named next<N> in
the working folder. Each step prints what it got; a wrong result ends the
run with exit code 10."""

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


def steps():
    out('text shown')
    wait_for('next1')
    send(16, text, 0, '')
    out('text cleared')
    wait_for('next2')
    send(63)


threading.Thread(target=steps).start()
