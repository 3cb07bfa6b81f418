"""Opens the graphics and stays in the render loop; prints 'looping' at the
first frame and 'exit handler ran' from its EXIT_EVENT handler."""

import sys

import _quvcore

UPDATE_EVENT, EXIT_EVENT = 13, 6


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def callback(event, function):
    return _quvcore._ipcSendEx(1, (event, function, 1, 0, 0))


looping = False


def on_update(event):
    global looping
    if not looping:
        looping = True
        print('looping')
        sys.stdout.flush()


def on_exit(*args):
    print('exit handler ran')
    sys.stdout.flush()


send(146, 0)
callback(UPDATE_EVENT, on_update)
callback(EXIT_EVENT, on_exit)
