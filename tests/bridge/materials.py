"""Generated material effects from a script: the scene composer installed
(360 selector 2) and applied to the exported model (the argument) loaded with
flags 0x200, which reads red at stage 0; the same model loaded without flags
reads white at stage 1 and, given its effects by 292 selector 14, red at stage 2.
Prints a FAILED line for a wrong value."""

import sys
import threading

from script_checks import after_frames, expect, send, stage

send(146, 0)
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
expect('composer', composer, isinstance(composer, int) and composer >= 0)


def steps():
    after_frames(2)
    loaded = send(0, 0, -1, sys.argv[1], 0x200)
    expect('loaded', loaded, isinstance(loaded, int) and loaded >= 0)
    send(292, 6, loaded, '', composer, -1)
    if stage(0):
        send(145, loaded, 1)
        plain = send(0, 0, -1, sys.argv[1], 0)
        expect('plain', plain, isinstance(plain, int) and plain >= 0)
        send(292, 6, plain, '', composer, -1)
        if stage(1):
            send(292, 14, plain, '', composer, 0x200, -1)
            stage(2)
    send(63)


threading.Thread(target=steps).start()
