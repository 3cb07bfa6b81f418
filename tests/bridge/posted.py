"""Posted-call test: a director and a threading thread post f with extended
command 7; the main thread runs them. Prints what the test checks."""

import sys
import threading

import _quvcore

UPDATE_EVENT, EXIT_EVENT = 13, 6
main_ident = threading.get_ident()


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def post(function, *args, **kwargs):
    _quvcore._ipcSendEx(7, (function, args, kwargs))


def f(source, *args, **kwargs):
    out('f', source, args, kwargs, 'main' if threading.get_ident() == main_ident else 'other')


def director():
    post(f, 'director', 1, k=2)


def worker():
    post(f, 'thread', 1, k=2)


def at_exit():
    out('exit call ran')


frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 2:
        post(f, 'first')
        post(f, 'second')
    if frames == 20:
        send(63)


def on_exit():
    post(at_exit)


try:
    _quvcore._ipcSendEx(7, (42, (), {}))
except TypeError as error:
    out('error', error)

send(146, 0)
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
_quvcore._ipcSendEx(1, (EXIT_EVENT, on_exit, 1, 0, 0))
_quvcore._ipcSendEx(2, (director, (), None))
thread = threading.Thread(target=worker)
thread.start()
thread.join()
