"""Director test: A moves the box every frame until the exit handler sets a
flag, B spins, C sleeps longer than any run takes (it prints when it wakes,
which it must never get to). The update handler quits after 60 frames."""

import sys
import time

import _quvcore

UPDATE_EVENT, EXIT_EVENT = 13, 6


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
leaving = False


def a():
    x = 0.0
    while not leaving:
        send(160, 1)
        x += 0.01
        send(2, box, 0, '', x, 0.0, -5.0)
    out('A ended')


def b():
    while True: pass


def c():
    time.sleep(60)
    out('C woke')


frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 60:
        out('quit after', frames, 'frames')
        send(63)


def on_exit():
    global leaving
    # Printed first: A may run as soon as the flag is up.
    out('exit handler')
    leaving = True


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
_quvcore._ipcSendEx(1, (EXIT_EVENT, on_exit, 1, 0, 0))
for director in (a, b, c):
    _quvcore._ipcSendEx(2, (director, (), None))
