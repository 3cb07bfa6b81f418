"""Three boxes (the model named by the first argument) side by side ahead of
the eye, for the profiler tool's test; the run ends with command 63 after
120 frames."""

import sys

from script_checks import callback, out, send

UPDATE_EVENT = 13

send(146, 0)
for x in (-1.5, 0.0, 1.5):
    box = send(0, 0, -1, sys.argv[1], 1.0)
    send(2, box, 0, '', x, 1.82, 6.0)

frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 120:
        out('frames done')
        send(63)


callback(UPDATE_EVENT, on_update)
