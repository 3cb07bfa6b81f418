"""Scenes, intersections and resource contexts: the box model (the argument)
in scene 0 in front of view 0. Stage 0 shows the box, stage 1 has scene 0
hidden, stage 2 shown again, stage 3 has a second box made inside a
resource context (the first one hidden), stage 4 has the context removed
with its box (the test reads the window at each and leaves "ackN"). Prints
what it checks; a FAILED line on a wrong value. Ends the run when done."""

import sys
import threading

import quv
from script_checks import expect, near, send, stage

FIRST_ONLY = 1.0



send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', box, isinstance(box, int) and box >= 0)
send(2, box, 0, '', 0.0, 1.82, 4.0)

send(130, 0, 0, '', 0.0, 1.82, 0.0)
hit = send(353, 0, 0, '', 0.0, 1.82, 10.0, FIRST_ONLY)
expect('first hit', (hit.valid, hit.node.id, hit.point, hit.normal),
       hit.valid is True and hit.node.id == box and near(hit.point, [0.0, 1.82, 3.5]) and
       near(hit.normal, [0.0, 0.0, -1.0]))
hits = send(353, 0, 0, '', 0.0, 1.82, 10.0, 0.0)
expect('all hits', [h.point for h in hits] if isinstance(hits, list) else hits,
       isinstance(hits, list) and len(hits) >= 1 and all(isinstance(h, quv.Intersect) for h in hits) and
       near(hits[0].point, [0.0, 1.82, 3.5]))
send(130, 0, 0, '', 5.0, 1.82, 0.0)
miss = send(353, 0, 0, '', 5.0, 1.82, 10.0, FIRST_ONLY)
expect('miss', (miss.valid, miss.node.id, miss.point, miss.normal, miss.path, miss.names),
       miss.valid is False and miss.node.id == -1 and miss.point == [0.0, 0.0, 0.0] and
       miss.normal == [0.0, 0.0, 0.0] and miss.path == [] and miss.names == [])
expect('miss, all hits', send(353, 0, 0, '', 5.0, 1.82, 10.0, 0.0), send(353, 0, 0, '', 5.0, 1.82, 10.0, 0.0) == [])

nodes = send(331, 12, 0, '', -1.0, 1.0)
expect('scene nodes', nodes, isinstance(nodes, list) and box in nodes)
expect('other 331 selector', send(331, 3, 0), send(331, 3, 0) == 0)

scene = send(29)
expect('new scene', scene, isinstance(scene, int) and scene > 0)
removed = send(365, scene)
expect('scene removed', removed, removed is True)
removed = send(365, scene)
expect('scene removed twice', removed, removed is False)


def steps():
    context = None
    second = None
    for number in range(5):
        if number == 1:
            send(241, 0, 0, '', -1.0)
        elif number == 2:
            send(241, 0, 1, '', -1.0)
        elif number == 3:
            context = send(293)
            expect('context', context, isinstance(context, int) and context >= 0)
            send(390, 2, context)
            expect('current context', send(391, 1), send(391, 1) == context)
            second = send(0, 0, -1, sys.argv[1], 1.0)
            send(2, second, 0, '', 0.0, 1.82, 4.0)
            send(390, 3)
            send(6, box, 0, '', -1.0)  # hide the first box: only the second shows
            expect('context enabled', send(391, 2, context), send(391, 2, context) is True)
            expect('other 391 selector', send(391, 7), send(391, 7) is None)
        elif number == 4:
            removed = send(390, 1, context)
            expect('context removed', removed, removed is True)
            expect('its box is gone', send(99, 0, second), send(99, 0, second) == [0.0, 0.0, 0.0])
        if not stage(number):
            break
    send(63)


threading.Thread(target=steps).start()
