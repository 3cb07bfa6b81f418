"""Events of clients, and the cluster queries, on a master with two clients
on this machine. Each machine's window gets a title and a place of its own. A KEYDOWN_EVENT
callback first listens on the master alone; after the master's own 'x' it
listens on the master and client 0 too; 'q' from client 0 ends the run."""

import sys

import _quvcore

KEYDOWN_EVENT = 0
CLIENT_0, CLIENT_1 = 2, 4


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def placed(mask, title, x):
    # Apart, so that the window under the pointer is the one meant.
    previous = _quvcore._ipcSendEx(5, mask)
    send(333, 7, 0, title)
    send(333, 4, 0, '', x, 100.0)
    _quvcore._ipcSendEx(5, previous)


def listen(mask):
    _quvcore._ipcSendEx(1, (KEYDOWN_EVENT, on_key, mask, 0, 0))


def on_key(key):
    source = send(301, 1)
    out('key', repr(key), 'from', source)
    if key == 'x' and source == 1:
        # Without observer clients the loading made no figures.
        out('nodes after loading:', send(79, -37))
        listen(1 | CLIENT_0)
        out('listening to client 0')
    elif key == 'q' and source == CLIENT_0:
        send(63)


placed(CLIENT_0, 'messages client 0', 100.0)
placed(CLIENT_1, 'messages client 1', 300.0)
placed(1, 'messages master', 500.0)
send(146, 0)
out('name of client 0:', repr(send(301, 3, CLIENT_0)))
out('name of clients 0 and 1:', repr(send(301, 3, CLIENT_0 | CLIENT_1)))
out('observer clients:', send(301, 9))
out('observer users:', send(301, 10))
out('user of client 0:', send(301, 12, CLIENT_0))
out('source outside a callback:', send(301, 1))
out('nodes while loading:', send(79, -37))
listen(1)
out('listening to the master')
