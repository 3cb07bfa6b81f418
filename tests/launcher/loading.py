"""Starts the graphics, which closes the launcher's loading window, prints
'graphics started' and ends the run. With an argument it first prints
'waiting' and waits (at most a minute) for a file of that name in the
working folder."""

import os
import sys
import time

import _quvcore


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


if len(sys.argv) > 1:
    print('waiting')
    sys.stdout.flush()
    until = time.time() + 60.0
    while not os.path.exists(sys.argv[1]) and time.time() < until:
        time.sleep(0.05)
send(146, 0)
print('graphics started')
sys.stdout.flush()
send(63)
