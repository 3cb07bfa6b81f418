"""Node state commands on a model of two quads, "left" and "right", in front of
view 0. The model file and the folder of the test's acknowledgements are the
arguments. The script goes through numbered stages: it prints "stage N",
then waits until the test has read the window and written the file "ackN".
A stage that is not acknowledged in time prints a FAILED line and ends the
run early."""

import os
import sys
import threading
import time

import _quvcore


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


model_file, ack_folder = sys.argv[1], sys.argv[2]
send(146, 0)
model = send(0, 0, -1, model_file, 1.0)
out('model', model)
if not isinstance(model, int) or model < 0:
    out('FAILED: model')
    sys.exit(10)

DEFAULT_FLAGS = -1.0  # the node's operation mode


def stage(number):
    out('stage', number)
    ack = os.path.join(ack_folder, 'ack%d' % number)
    until = time.time() + 60.0
    while not os.path.exists(ack):
        if time.time() > until:
            out('FAILED: stage', number, 'was not acknowledged')
            return False
        time.sleep(0.05)
    return True


def steps():
    commands = [
        None,
        lambda: send(11, model, 0, 'left', 1.0, 0.0, 0.0, DEFAULT_FLAGS),  # red
        lambda: send(12, model, 0, 'left', 0.5, DEFAULT_FLAGS),  # alpha 0.5
        lambda: send(6, model, 0, 'right', DEFAULT_FLAGS),  # hide the right quad
        lambda: send(6, model, -1, 'right', DEFAULT_FLAGS),  # toggle it back
        lambda: send(367, model, 0x18, 'left', 2.0, DEFAULT_FLAGS),  # clear both eye bits
        lambda: send(367, model, 0x18, 'left', 1.0, DEFAULT_FLAGS),  # set them again
    ]
    for number, command in enumerate(commands):
        if command:
            command()
        if not stage(number):
            break
    send(63)


threading.Thread(target=steps).start()
