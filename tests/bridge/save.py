"""Saving a node: the box model (the argument) is saved to a new .osgt file
and loaded back from it in the box's place. Stage 0 has the original hidden,
stage 1 shows the saved copy in its place; a path in a missing folder saves nothing.
Prints a FAILED line for a wrong value."""

import os
import sys
import threading

from script_checks import after_frames, expect, send, stage

send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
send(2, box, 0, '', 0.0, 1.82, 4.0)


def steps():
    after_frames(2)
    saved = send(155, box, 0, os.path.abspath('saved_box.osgt'))
    expect('saved', saved, saved is True and os.path.getsize('saved_box.osgt') > 0)
    missing = send(155, box, 0, os.path.abspath('no_such_folder/box.osgt'))
    expect('saved into a missing folder', missing, missing is False and not os.path.exists('no_such_folder'))
    send(6, box, 0, '', -1.0)
    if stage(0):
        copy = send(0, 0, -1, os.path.abspath('saved_box.osgt'), 1.0)
        expect('copy', copy, isinstance(copy, int) and copy >= 0 and copy != box)
        send(2, copy, 0, '', 0.0, 1.82, 4.0)
        stage(1)
    send(63)


threading.Thread(target=steps).start()
