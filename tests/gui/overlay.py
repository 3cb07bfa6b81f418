"""The statistics overlay's mode driven from outside: each frame, a file
'mode' in the working folder holding a number is handed to the display
command for the overlay (333/8; -1 steps the mode), removed, and the mode
read back (334/8) is printed as a JSON line. Prints 'ready' once three
frames were drawn; the file 'quit' ends the run. With the argument
'composer' the scene composer 'fx/scene_composer.quvfx' (360 selector 2) is
put on a group (166, 292 selector 6) first, which turns shader composition on."""

import json
import os
import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(value):
    sys.stdout.write(json.dumps(value, sort_keys=True) + '\n')
    sys.stdout.flush()


send(146, 0)
if sys.argv[1:] == ['composer']:
    composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
    send(292, 6, send(166, 0, -1), '', composer, 0)
frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        out({'ready': send(334, 8)})
    if os.path.exists('mode'):
        with open('mode') as f:
            text = f.read().strip()
        if text:
            os.remove('mode')
            send(333, 8, int(text))
            out({'mode': send(334, 8)})
    if os.path.exists('quit'):
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
