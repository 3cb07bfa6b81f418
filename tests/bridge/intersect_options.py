"""Line tests and option changes from a script. Loads the box given as the
first argument 5 units in front of view 0 and tests a line through it (off
its faces' diagonals) with commands 130 and 131; sets an option with an
action and hears its OPTION_EVENT; hides the window until the test has seen
it unmapped (the file 'seen_hidden' appears), shows it until the test has
seen it mapped ('seen_shown'), then quits with command 63. Prints what it
gets; a wrong result ends the run with exit code 10."""

import os
import sys

import _quvcore

UPDATE_EVENT, OPTION_EVENT = 13, 29


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def expect(label, ok):
    if not ok:
        out('FAILED:', label)
        sys.exit(10)


def set_option(name, value):
    send(221, 0, 0, value)
    send(303, 0, 0, name)


def on_option(event):
    out('option', event.name, event.value)


def intersect(flags):
    # From beside the eye straight ahead (facade z grows away from the eye).
    send(130, 0, 0, '', 0.1, 1.7, 0.0)
    return send(131, box, 0, '', 0.1, 1.7, 10.0, float(flags))


expect('go', send(146, 0) is True)
box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', isinstance(box, int) and box >= 0)
send(2, box, 0, '', 0.0, 1.82, 5.0)

first = intersect(1)
expect('first hit valid', first.valid)
expect('first hit node', first.node.id == box)
out('first', round(first.point[2], 4))
all_hits = intersect(0)
expect('two hits', len(all_hits) == 2)
out('all', ' '.join(str(round(hit.point[2], 4)) for hit in all_hits))

_quvcore._ipcSendEx(1, (OPTION_EVENT, on_option, 1, 0, 0))
set_option('quv.lightModel.twoSided', '1')

frames = 0
step = 'hide'


def on_update(event):
    global frames, step
    frames += 1
    if step == 'hide':
        set_option('quv.window.visible', '0')
        out('hidden')
        step = 'wait hidden'
    elif step == 'wait hidden' and os.path.exists('seen_hidden'):
        set_option('quv.window.visible', '1')
        out('shown')
        step = 'wait shown'
    elif step == 'wait shown' and os.path.exists('seen_shown'):
        out('quit')
        step = 'done'
        send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
