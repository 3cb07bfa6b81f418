"""Two script threads on a master whose clients repeat what it forwards.
They hand over to each other between filling the pending matrix (commands
102 to 105) and setting a node's matrix from it (154): the first fills a
translation to (1, 2, 3) and hands over; the second fills (4, 5, 6), sets its
own group and hands back; the first then sets its group. Prints 'both set'
and quits ten frames later."""

import sys
import threading

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def fill_translation(x, y, z):
    send(102, 0, 0, '', 1.0, 0.0, 0.0, 0.0)
    send(103, 0, 0, '', 0.0, 1.0, 0.0, 0.0)
    send(104, 0, 0, '', 0.0, 0.0, 1.0, 0.0)
    send(105, 0, 0, '', x, y, z, 1.0)


send(146, 0)
groups = [send(166, 0, -1), send(166, 0, -1)]
filled = threading.Event()
set_second = threading.Event()
done = threading.Event()


def first():
    fill_translation(1.0, 2.0, 3.0)
    filled.set()
    set_second.wait(60)
    send(154, groups[0])
    done.set()


def second():
    filled.wait(60)
    fill_translation(4.0, 5.0, 6.0)
    send(154, groups[1])
    set_second.set()


threads = [threading.Thread(target=first), threading.Thread(target=second)]
for thread in threads:
    thread.start()
last_frame = [None]


def on_update(event):
    if last_frame[0] is None and done.is_set():
        last_frame[0] = send(79, -28) + 10
        sys.stdout.write('both set\n')
        sys.stdout.flush()
    if last_frame[0] is not None and send(79, -28) >= last_frame[0]:
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
