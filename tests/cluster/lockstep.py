"""One script in step on a master and the clients it starts itself: the
window opens, 'box.osgt' is loaded, and on every UPDATE_EVENT the box moves
to a place computed from the frame number; after 300 frames the run quits.
The clients run none of this: they repeat what the master forwards."""

import _quvcore

UPDATE_EVENT = 13
LAST_FRAME = 300


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0)
box = send(0, 0, -1, 'box.osgt', 0.0)


def move(event):
    frame = send(79, -28)
    send(2, box, 0, '', (frame % 50) * 0.1, 1.0 + (frame % 7) * 0.25, 5.0 + frame * 0.01)
    if frame >= LAST_FRAME:
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, move, 1, 0, 0))
