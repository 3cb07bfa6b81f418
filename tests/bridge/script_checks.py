"""What the bridge's test scripts share: sending commands, printing lines
whole, and a check that prints a FAILED line for a wrong value."""

import sys

import _quvcore


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def callback(event, function, priority=0):
    return _quvcore._ipcSendEx(1, (event, function, 1, 0, priority))


def expect(label, value, ok):
    out(label, value)
    if not ok:
        out('FAILED:', label)
