"""Start-up dialog test: starts the window with the tracker bit (0x80) set,
which "quv.prompt" may let the user change in the start-up options dialog,
then prints the init-mode bits and the init message as JSON and ends."""

import json
import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0x80)
sys.stdout.write(json.dumps({'fullscreen': send(79, 32), 'stereo': send(79, 64), 'tracker': send(79, 128),
                             'hmd': send(79, 524288), 'message': send(79, 1024)}, ensure_ascii=False) + '\n')
sys.stdout.flush()


def on_update(event):
    send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
