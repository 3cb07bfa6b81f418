"""The built-in mouse navigator seen from a script: prints 'speed <z>', the
third component of view 0's own-frame velocity, whenever it changes, and
'ready' once three frames were drawn. The file 'quit' in the working folder
ends the run."""

import os
import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


frames = 0
last = None


def on_update(event):
    global frames, last
    frames += 1
    # One decimal: the pointer sits on a pixel, not exactly at 3/4.
    speed = '%.1f' % (send(138, 0, 3)[2] + 0.0)
    if speed != last:
        last = speed
        out('speed', speed)
    if frames == 3:
        out('ready')
    if os.path.exists('quit'):
        send(63)


send(146, 0)
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
