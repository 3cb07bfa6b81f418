"""_quvcore._ipcSend calls per second, run through the runner stand-in:

    build/bin/quvrun bench/bridge_ipcsend.py

A do-nothing command (98 with param1 1), command 2 on a group, and command 6
with a str and with a bytes name. Compare with quv_bench_node_facade, the
facade's own cost for the call behind command 2."""

import time

import _quvcore

send = _quvcore._ipcSend
group = send(166, 0, -1, '', 0.0, 0.0, 0.0, 0.0)
COUNT = 200000


def rate(label, call):
    start = time.perf_counter()
    for _ in range(COUNT):
        call()
    seconds = time.perf_counter() - start
    print('%-32s %12.0f calls/s' % (label, COUNT / seconds))


def nothing():
    send(98, 1, 0, '', 0.0, 0.0, 0.0, 0.0)


def translate():
    send(2, group, 0, '', 1.0, 2.0, 3.0, 0.0)


def visible_str():
    send(6, group, 1, 'name', 0.0, 0.0, 0.0, 0.0)


def visible_bytes():
    send(6, group, 1, b'name', 0.0, 0.0, 0.0, 0.0)


rate('98 (does nothing)', nothing)
rate('2 on a group', translate)
rate('6 with a str name', visible_str)
rate('6 with a bytes name', visible_bytes)
