"""A path that repeats at a constant speed while the render loop runs: an
infinite speed (249) and time (93 selector 1) are refused with a warning and
the path goes on moving; a wait of infinite seconds (210) returns at once.
Once the loop drew frames after them it prints the path's speed and quits.
A wrong answer prints a FAILED line."""

import threading

from script_checks import after_frames, expect, out, send

INFINITY = float('inf')

go = send(146, 0)
expect('go', go, go is True)
path = send(243)
for time, x in ((0.0, 0.0), (1.0, 1.0), (2.0, 0.0)):
    point = send(244)
    send(252, point, 0, '', x, 0.0, 0.0, 0.0)
    send(245, path, point, '', time)
send(246, path, 1)                # repeat
send(263, path, 0, '', 1.0, 1.0)  # constant speed on, one unit a second
send(250, path, 0)                # running


def steps():
    after_frames(2)
    send(249, path, 0, '', INFINITY)
    send(93, path, 1, '', INFINITY)
    send(210, 0, 0, '', INFINITY)
    before = send(94, path, 2)
    after_frames(5)
    after = send(94, path, 2)
    expect('moving', after, after > before)
    out('speed', send(94, path, 3))
    send(63)


threading.Thread(target=steps).start()
