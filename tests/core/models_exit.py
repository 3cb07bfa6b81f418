"""Exit after real models: loads every model named on the command line, draws
ten frames and leaves with sys.exit(5) from an update handler."""

import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0)
for name in sys.argv[1:]:
    if send(0, 0, -1, name, 1.0) < 0:
        print('FAILED to load', name)
frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 10:
        print('drew', frames, 'frames')
        sys.stdout.flush()
        sys.exit(5)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
