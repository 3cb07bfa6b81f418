"""Animation paths: a box flies a closed curve through four control points
in front of the view, turning to face where it goes, and the path sends
events when the box passes a control point and when it completes a lap;
the script prints each one ("passed point N", "lap done"). After two laps
it ends by itself. Run it from the repository's root:

    build/bin/quvrun data/samples/animation_paths.py
"""

import sys

import _quvcore

PATH_EVENT, UPDATE_EVENT = 5, 13
POSITION = 0                                        # the control-point data the path moves
SPLINE = 2
LOOP = 1
COMPLETE, POINT = 1, 2                              # kinds of path events
PATH, NODE = 4, 0                                   # linkable types


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window

box = send(0, 0, -1, 'box.osgt', 0.0)               # load the box
send(4, box, 0, '', 0.6, 0.6, 0.6)                  # scale it down

path = send(243)                                    # a new animation path
corners = [(-2.0, 1.0, 7.0), (0.0, 2.8, 9.0), (2.0, 1.0, 7.0), (0.0, 0.6, 5.0), (-2.0, 1.0, 7.0)]
for index, place in enumerate(corners):
    point = send(244)                               # a control point
    send(252, point, POSITION, '', *place)          # its position
    send(245, path, point, '', index * 1.0)         # on the path, a second apart
send(248, path, POSITION, '', float(SPLINE))        # a smooth curve through the points
send(251, path, POSITION)                           # with tangents from the neighbours
send(247, path, 1)                                  # turn the box along the curve
send(246, path, LOOP)                               # start again at the end
for index in (1, 2, 3):
    send(93, path, 4, 'point %d' % index, float(POINT), float(index))   # event at control point
send(93, path, 4, 'lap', float(COMPLETE))           # event at the end of each lap

send(351, path, box, '', float(PATH), float(NODE))  # link: the path drives the box
send(250, path, 0)                                  # unpause: the path runs

laps = [0]


def on_path(event):
    if event.name == 'lap':
        laps[0] += 1
        say('lap done')
        if laps[0] == 2:
            send(63)                                # quit
    else:
        say('passed', event.name)


_quvcore._ipcSendEx(1, (PATH_EVENT, on_path, 1, 0, 0))   # call on_path for each path event
