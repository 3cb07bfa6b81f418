"""Window-message test: a WINDOW_EVENT handler subscribed to WM_KEYDOWN runs on
the window thread while the main thread blocks in an UPDATE_EVENT handler,
in subprocess.run of a short child or in time.sleep (the first argument says
which), with the interpreter lock released. Once the handler has seen the
message, the key must also arrive as KEYDOWN_EVENT; then the run quits."""

import subprocess
import sys
import time

import _quvcore

KEYDOWN_EVENT, UPDATE_EVENT, WINDOW_EVENT = 0, 13, 33
WM_KEYDOWN = 0x0100
blocking = sys.argv[1]


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    # One write per line: the two threads' lines must not mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


messages = []
blocked = False


def on_window(event):
    if event.message == WM_KEYDOWN:
        # Printed before the main thread can see it and print 'unblocked'.
        out('message', hex(event.message), 'wParam', event.wParam)
        messages.append(event.wParam)


def block_once():
    if blocking == 'subprocess':
        subprocess.run(['sleep', '0.2'], check=True)
    else:
        time.sleep(0.2)


def on_update(event):
    global blocked
    if blocked:
        return
    blocked = True
    out('blocking in', blocking)
    # The test types the key now; the guard only ends a run whose key never came.
    deadline = time.monotonic() + 60.0
    while not messages and time.monotonic() < deadline:
        block_once()
    out('unblocked')


def on_key(key):
    out('key', repr(key))
    send(63)


send(146, 0)
_quvcore._ipcSendEx(1, (WINDOW_EVENT, on_window, 1, 0, 0))
send(376, 0, 3, '', float(WM_KEYDOWN))
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
_quvcore._ipcSendEx(1, (KEYDOWN_EVENT, on_key, 1, 0, 0))
