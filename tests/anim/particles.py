"""Particles through the commands: loads the particle fountain given as the
first argument (command 0) in front of view 0 at eye height (2, turned by
194), lets it run for two seconds of frames, reads its animation duration
(257 selector 1), stops it (256 selector 5, state 2) and plays it again
(state 0). It goes through numbered stages: it prints "stage N", then waits
until the test has read the window and written the file "ackN" in the working
folder. A wrong answer prints a FAILED line."""

import sys
import threading
import time

from script_checks import after_frames, expect, out, send, stage

fountain_file = sys.argv[1]
go = send(146, 0)
expect('go', go, go is True)
fountain = send(0, 0, -1, fountain_file, 1.0)
expect('fountain', fountain, isinstance(fountain, int) and fountain >= 0)
# Eight units ahead at eye height. The fountain shoots along its -z, towards
# the eye: a quarter turn about x makes it shoot up.
send(2, fountain, 0, '', 0.0, 1.82, 8.0)
send(194, fountain, 0, '', -0.7071068, 0.0, 0.0, 0.7071068)

STATE = 5
STOPPED = 2
PLAYING = 0


def steps():
    time.sleep(2.0)
    after_frames(2)
    if not stage(1):
        return send(63)
    duration = send(257, 1, fountain)
    expect('257/1', duration, abs(duration - 2.0) < 1e-6)
    send(256, STATE, fountain, '', float(STOPPED))
    after_frames(2)
    if not stage(2):
        return send(63)
    send(256, STATE, fountain, '', float(PLAYING))
    after_frames(30)
    if stage(3):
        out('state done')
    send(63)


threading.Thread(target=steps).start()
