"""Shows help.html (beside the script) in the HTML viewer through the
display command 333/14 with flags 7 (visible, sized, centred) once three
frames were drawn, after printing the engine's process id and its main
window (334/1) as a JSON line; with the argument 'key' the page is left to
the built-in F1 key. The file 'quit' in the working folder ends the run."""

import json
import os
import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0)
frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        sys.stdout.write(json.dumps({'pid': os.getpid(), 'window': send(334, 1)}) + '\n')
        sys.stdout.flush()
        if sys.argv[1:] != ['key']:
            send(333, 14, 7, 'help.html')
    if os.path.exists('quit'):
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
