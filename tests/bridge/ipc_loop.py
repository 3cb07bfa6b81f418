"""Driven through the development environment's command block (flag 0x40):
starts the graphics, has tests/bridge/ipc_writer.py fill this process's
block in the mode given as the first argument, and lets the render loop run.
The records end the run themselves (command 63); otherwise the frame
handler ends it after the number of frames given as the second argument,
printing 'frames done'."""

import os
import subprocess
import sys

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


frames = 0
frame_limit = int(sys.argv[2])


def on_update(event):
    global frames
    frames += 1
    if frames == frame_limit:
        print('frames done')
        sys.stdout.flush()
        send(63)


send(146, 0)
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
sys.stdout.flush()
writer = subprocess.run(['python3', 'ipc_writer.py', str(os.getpid()), sys.argv[1]])
if writer.returncode != 0:
    print('FAILED: writer exit code', writer.returncode)
    sys.exit(10)
