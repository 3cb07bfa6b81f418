"""A talking face through the commands: the face file given as the first
argument (command 269) hangs 4 ahead of view 0 (2), its middle at eye height.
It goes through numbered stages, each read by the test from the window: 1
at rest; 2 with the morph "open" (99 selector 42 finds it) at weight 1 (274),
which lifts the top of the left geometry by 1 (99 selector 41 reads the
weight back); 3 with every morph cleared again (290). 99 selectors 43 and 52
name the morphs and geometries. A wrong answer prints a FAILED line."""

import sys
import threading

from script_checks import after_frames, expect, out, send, stage

face_file = sys.argv[1]
go = send(146, 0)
expect('go', go, go is True)


def steps():
    after_frames(2)
    face = send(269, 0, -1, face_file)
    expect('face', face, isinstance(face, int) and face >= 0)
    send(2, face, 0, '', 0.0, 1.32, 4.0)
    expect('morphs', send(99, 43, face), send(99, 43, face) == ['open'])
    expect('geometries', send(99, 52, face), send(99, 52, face) == ['left', 'right'])
    opening = send(99, 42, face, 'open')
    expect('open', opening, opening == 0)
    if not stage(1):
        return send(63)
    send(274, face, opening, '', 1.0)
    weight = send(99, 41, face, '', float(opening))
    expect('weight', weight, weight == 1.0)
    if not stage(2):
        return send(63)
    send(290, face)
    weight = send(99, 41, face, '', float(opening))
    expect('cleared', weight, weight == 0.0)
    if stage(3):
        out('face done')
    send(63)


threading.Thread(target=steps).start()
