"""Physics commands over the test engine that quvcore.cfg names: 270 gives the
box given as the first argument a box shape (the engine loads then), 280/3
answers True and 280/0 gives the engine's gravity. The box falls; a
COLLIDE_BEGIN_EVENT handler receives it once it passes y = 0, and a line
test through the physics world (130, then 280/1) finds it lower than before.
Exit code 0, or 1 when 300 frames pass without the contact. Prints what it
gets."""

import sys

from script_checks import callback, out, send

UPDATE_EVENT, COLLIDE_BEGIN_EVENT = 13, 22


def height():
    """The box's height from a vertical line through it; None when missed."""
    send(130, 0, 0, '', 0.0, 100.0, 0.0)
    hit = send(280, 1, 0, '', 0.0, -100.0, 0.0)
    return hit.point[1] if hit.valid and hit.node.id == box else None


send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
send(2, box, 0, '', 0.0, 1.0, 0.0)
out('shape', send(270, box, 0, '', 1.0, 1.0, 1.0))
out('enabled', send(280, 3))
out('gravity', send(280, 0))
start = height()
out('start', start)

frames = 0
contacts = []


def on_collide(event):
    contacts.append(event.obj1.id)


def on_update(event):
    global frames
    frames += 1
    if contacts:
        out('contact', contacts[0] == box)
        now = height()
        out('lower', now is not None and start is not None and now < start)
        send(63)
    elif frames >= 300:
        out('FAILED: no contact after', frames, 'frames; height', height())
        sys.exit(1)


callback(COLLIDE_BEGIN_EVENT, on_collide)
callback(UPDATE_EVENT, on_update)
