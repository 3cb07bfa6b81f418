"""Splash test: starts the window, pushes the status line 'a' and sets 'b'
below it, prints 'splash' and holds off the render loop until a file 'go'
appears in the working folder (at most 60 seconds). Once frames are drawn
it prints 'frames'; a file 'quit' ends the run."""

import os
import sys
import time

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(text):
    sys.stdout.write(text + '\n')
    sys.stdout.flush()


send(146, 0)
send(87, 0, -3, 'a')
send(87, 0, -1, 'b')
out('splash')
deadline = time.monotonic() + 60.0
while not os.path.exists('go') and time.monotonic() < deadline:
    time.sleep(0.02)

frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        out('frames')
    if os.path.exists('quit'):
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
