"""The view's head light on an ordinary model: the sphere the test wrote
('sphere.obj', normals and no material of its own) is loaded by command 0
four units in front of view 0 (at 90 degrees, set by 65) and lit by nothing
but the head light, which is on unless a script switches it off. The window
is saved drawn fixed-function ('fixed.bmp'), then with the scene composer on
the model (360 selector 2, 292 selector 6) as 'composed.bmp'. It prints what
it checks, a FAILED line on a wrong value, 'head light done' at the end, and
quits."""

from script_checks import every_few_frames, expect, out, send


go = send(146, 0)
expect('go', go, go is True)
send(65, 0, 0, '', 90.0, 1.0)
head = send(297, 68, 0)
expect('head light', head, isinstance(head, int) and head >= 0)
sphere = send(0, 0, -1, 'sphere.obj', 0.0)
expect('sphere', sphere, isinstance(sphere, int) and sphere >= 0)
send(2, sphere, 0, '', 0.0, 1.82, 4.0)


def compose():
    composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
    expect('composer', composer, isinstance(composer, int) and composer >= 0)
    send(292, 6, sphere, '', float(composer), 0.0)


def finish():
    out('head light done')
    send(63)


steps = [
    lambda: send(333, 10, 0, 'fixed.bmp'),
    compose,
    lambda: send(333, 10, 0, 'composed.bmp'),
    finish,
]
every_few_frames(steps)
