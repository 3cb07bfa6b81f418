"""An animation path through the commands. A path (243) of three control
points (244, 252, 245) at 0, 1 and 2 seconds runs from (0, 0, 0) to (2, 0, 0)
and on to (2, 0, 2); a link (351) makes a group node (166) follow it. The
script reads the path back (94), the place it shows in each loop mode (246)
at 2.5 seconds (94 selector 13), the spline through computed tangents (248,
251), auto-rotation (247), and the distances and times of constant speed
(263). Then it runs the path (250) at constant speed with events of each
kind (93 selector 4), one of them removed again (93 selector 6), and expects
them in the order they are reached, the node at the last point and no event
twice; then, the events cleared (93 selector 5), reset (289), looping and
twice as fast (249), a completion event on each of two laps. It prints what
it checks, a FAILED line on a wrong value, 'paths done' at the end, and
quits; a minute without the events fails the run."""

import time

from script_checks import callback, expect, near, out, send

PATH_EVENT, UPDATE_EVENT = 5, 13
NODE, PATH = 0, 4
POSITION = 0
LINEAR, SPLINE = 1, 2

go = send(146, 0)
expect('go', go, go is True)

path = send(243)
expect('path', path, isinstance(path, int) and path >= 0)
points = []
for at, place in [(0.0, (0.0, 0.0, 0.0)), (1.0, (2.0, 0.0, 0.0)), (2.0, (2.0, 0.0, 2.0))]:
    point = send(244)
    send(252, point, POSITION, '', place[0], place[1], place[2], 0.0)
    send(245, path, point, '', at)
    points.append(point)
expect('points', points, len(set(points)) == 3 and min(points) >= 0)
expect('94/7', send(94, path, 7), send(94, path, 7) == 3)
expect('94/8', send(94, path, 8, '', 1.0), send(94, path, 8, '', 1.0) == points[1])
expect('94/9', send(94, path, 9, '', -1.0), send(94, path, 9, '', -1.0) == 2.0)
expect('94/1', send(94, path, 1), send(94, path, 1) == 2.0)
expect('94/12 new path paused', send(94, path, 12), send(94, path, 12) == 1)
send(248, path, POSITION, '', float(LINEAR))
expect('94/6', send(94, path, 6, '', 0.0), send(94, path, 6, '', 0.0) == LINEAR)

node = send(166, 0, -1)
link = send(351, path, node, '', float(PATH), float(NODE), 0.0)
expect('link', link, isinstance(link, int) and link >= 0)


def place_at(seconds):
    """The translation of the path's matrix at the time."""
    return send(94, path, 13, '', seconds)[12:15]


# A paused path moves by its time only; the link takes it to the node.
send(93, path, 1, '', 0.5)
expect('94/2', send(94, path, 2), abs(send(94, path, 2) - 0.5) < 1e-6)
send(349, link, 13)
expect('node at 0.5', send(352, 0, node, '', NODE), near(send(352, 0, node, '', NODE), [1.0, 0.0, 0.0]))
send(289, path)
expect('289 reset', send(94, path, 2), send(94, path, 2) == 0.0)

# At 2.5 seconds: the end (0), as at 0.5 (1), at 1.5 on the way back (2),
# as at 0.5 on a cycle of 2 seconds (3).
for mode, wanted in [(0, [2.0, 0.0, 2.0]), (1, [1.0, 0.0, 0.0]), (2, [2.0, 0.0, 1.0]), (3, [1.0, 0.0, 0.0])]:
    send(246, path, mode)
    expect('94/4', send(94, path, 4), send(94, path, 4) == mode)
    expect('loop mode %d at 2.5' % mode, place_at(2.5), near(place_at(2.5), wanted))
send(246, path, 0)

# A spline through tangents computed from the neighbours bends the first
# stretch out of the straight line and still meets every point.
send(248, path, POSITION, '', float(SPLINE))
send(251, path, POSITION)
expect('spline meets the corner', place_at(1.0), near(place_at(1.0), [2.0, 0.0, 0.0]))
expect('spline bends', place_at(0.5), abs(place_at(0.5)[2]) > 1e-3)
send(248, path, POSITION, '', float(LINEAR))

send(247, path, 1)
expect('94/5', send(94, path, 5), send(94, path, 5) == 1)
turned = send(94, path, 13, '', 0.5)
expect('auto-rotate turns', turned[:3], not near(turned[:3], [1.0, 0.0, 0.0]))
send(247, path, 0)
expect('no auto-rotate', send(94, path, 13, '', 0.5)[:3], near(send(94, path, 13, '', 0.5)[:3], [1.0, 0.0, 0.0]))

# Constant speed 2 along 4 units of path: 2 seconds, 1 unit at 0.5 s.
send(263, path, POSITION, '', 1.0, 2.0)
expect('94/10', send(94, path, 10, '', 0.0), send(94, path, 10, '', 0.0) == 2.0)
expect('94/11', send(94, path, 11, '', 0.0), send(94, path, 11, '', 0.0) == 1)
expect('94/14', send(94, path, 14), abs(send(94, path, 14) - 4.0) < 1e-4)
expect('94/1 at constant speed', send(94, path, 1), abs(send(94, path, 1) - 2.0) < 1e-4)
expect('94/15', send(94, path, 15, '', 0.5), abs(send(94, path, 15, '', 0.5) - 1.0) < 1e-4)
expect('94/16', send(94, path, 16, '', 3.0), abs(send(94, path, 16, '', 3.0) - 1.5) < 1e-4)
expect('94/17', send(94, path, 17, '', 1.0), abs(send(94, path, 17, '', 1.0) - 2.0) < 1e-4)
expect('94/18', send(94, path, 18, '', 1.0), abs(send(94, path, 18, '', 1.0) - 1.0) < 1e-4)
expect('at constant speed', place_at(1.5), near(place_at(1.5), [2.0, 0.0, 1.0]))

# Events of each kind, added in the order the run reaches them (events that
# one frame's step crosses together come in the order added): 1 unit
# (0.5 s), point 1 (1 s), 1.5 s, the end (2 s).
COMPLETE, POINT, TIME, DISTANCE = 1, 2, 3, 4
send(93, path, 4, 'first', float(DISTANCE), 1.0)
send(93, path, 4, 'gone', float(TIME), 0.75)
send(93, path, 4, 'corner', float(POINT), 1.0)
send(93, path, 4, 'late', float(TIME), 1.5)
send(93, path, 4, 'done', float(COMPLETE))
send(93, path, 6, 'gone')

seen = []
laps = []
phase = ['first run']
finished = []
give_up = time.time() + 60.0


def second_run():
    phase[0] = 'laps'
    send(93, path, 5)
    send(93, path, 4, 'lap', float(COMPLETE))
    send(289, path)
    send(246, path, 1)
    send(249, path, 0, '', 2.0)
    expect('94/3', send(94, path, 3), send(94, path, 3) == 2.0)


def on_path(event):
    expect('event object', event.object.id, event.object.id == path)
    if phase[0] == 'first run':
        seen.append(event.name)
        if event.name == 'done':
            expect('events in order', seen, seen == ['first', 'corner', 'late', 'done'])
            expect('node at the end', send(352, 0, node, '', NODE), near(send(352, 0, node, '', NODE), [2.0, 0.0, 2.0]))
            second_run()
    else:
        laps.append(event.name)


def on_update(event):
    if finished:
        return
    if len(laps) >= 2:
        expect('laps', laps[:2], laps[:2] == ['lap', 'lap'])
        expect('no other event', seen, seen == ['first', 'corner', 'late', 'done'])
        out('paths done')
        finished.append(True)
        send(63)
    elif time.time() > give_up:
        out('FAILED: events', seen, laps)
        finished.append(True)
        send(63)


callback(PATH_EVENT, on_path)
callback(UPDATE_EVENT, on_update)
send(250, path, 0)
expect('94/12 running', send(94, path, 12), send(94, path, 12) == 0)
