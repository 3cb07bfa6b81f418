"""Screen recording through command 333. The window is 320 x 240 and cleared
in one plain colour per second of the recording (red, then green, then
blue). With the argument 'record' it starts recording into 'rec.avi' (333/11),
after 2 s, once green was drawn for a few frames (a slow machine may skip a
second's colour otherwise), starts 'second.avi' while still recording, which
finishes the first file, and stops (333/12) half a second later; it prints
'recorded <seconds> <frames>' with the time between the first start and the
second and the frames drawn in it. With 'plugin' the
start is expected to fail (quvcore.cfg names a recorder plug-in that does not
exist). Command 334/10 must follow each step; a wrong answer ends the run
with exit code 10. Needs script_checks.py beside it."""

import sys
import time

from script_checks import callback, expect, out, send

UPDATE_EVENT = 13
COLOURS = [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]


def check(label, value, wanted):
    expect(label, value, value == wanted)
    if value != wanted:
        sys.exit(10)


mode = sys.argv[1]
send(333, 3, 0, '', 320, 240)
send(146, 0)

frames = 0
green_frames = 0
started = None
frames_at_start = 0
second_started = None


def clear(colour):
    send(13, 0, 0, '', colour[0], colour[1], colour[2], 1.0)


def on_update(event):
    global frames, green_frames, started, second_started, frames_at_start
    frames += 1
    if frames < 5:
        return
    now = time.monotonic()
    if started is None:
        clear(COLOURS[0])
        send(333, 11, 0, 'rec.avi')
        started = now
        frames_at_start = frames
        if mode == 'plugin':
            check('334/10 after a failed start', send(334, 10), False)
            out('state done')
            send(63)
            return
        check('334/10 recording', send(334, 10), True)
        return
    elapsed = now - started
    colour = min(int(elapsed), len(COLOURS) - 1)
    if colour > 1 and green_frames < 3:
        colour = 1
    clear(COLOURS[colour])
    if colour == 1:
        green_frames += 1
    if second_started is None and elapsed >= 2.0 and green_frames >= 3:
        send(333, 11, 0, 'second.avi')
        second_started = now
        out('recorded %.4f %d' % (second_started - started, frames - frames_at_start))
        check('334/10 second recording', send(334, 10), True)
    elif second_started is not None and now - second_started >= 0.5:
        send(333, 12)
        check('334/10 stopped', send(334, 10), False)
        out('state done')
        send(63)


callback(UPDATE_EVENT, on_update)
