"""The built-in keys seen from a script: after every key press it prints
'key <key> framerate <m> draw <d> float <f> recording <r>' (the overlay
mode, draw mode, on-top flag and recording flag as the built-in handler
left them), and 'ready <pid>' once three frames were drawn. The run ends only by
the built-in quit key."""

import os
import sys

import _quvcore

KEYDOWN_EVENT, UPDATE_EVENT = 0, 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def on_key(key):
    out('key', repr(key), 'framerate', send(334, 8), 'draw', send(334, 9), 'float', send(334, 6),
        'recording', int(bool(send(334, 10))))


frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        out('ready', os.getpid())


send(146, 0)
_quvcore._ipcSendEx(1, (KEYDOWN_EVENT, on_key, 1, 0, 0))
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
