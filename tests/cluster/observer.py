"""An observer's master: two clients, client 0 on this machine and client 1
an observer on the other. After the queries about the observers, every frame
looks for a node at (1, 2, 3), where the observer's figure goes once its
connection file moved the observer's view there; there it prints how many
nodes are below the figure and the colours of those without children."""

import sys

import _quvcore

UPDATE_EVENT = 13
CLIENT_1 = 4
TARGET = (1.0, 2.0, 3.0)


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)
out('observer clients:', send(301, 9))
out('observer users:', send(301, 10))
out('user of client 1:', send(301, 12, CLIENT_1))


def at_target(node):
    position = send(99, 0, node)
    return position is not None and all(abs(a - b) < 1e-4 for a, b in zip(position, TARGET))


def below(node):
    return [child for part in send(99, 12, node) for child in [part] + below(part)]


def step(event):
    for node in send(79, -37):
        if at_target(node):
            out('figure at (1, 2, 3)')
            parts = below(node)
            out('figure parts:', len(parts))
            out('figure colours:', [[round(v, 2) for v in send(99, 10, part)] for part in parts if not send(99, 12, part)])
            send(63)
            return
    if send(79, -28) >= 1500:
        out('no figure moved')
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, step, 1, 0, 0))
