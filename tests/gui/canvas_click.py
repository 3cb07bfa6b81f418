"""A GUI group on a screen-ortho canvas of window 0: the box given as the
first argument, scaled to 40 canvas pixels, centred on canvas pixel
(120, 70). Prints 'button <id> <state>' for every BUTTON_EVENT,
'mousedown <button>' for every MOUSEDOWN_EVENT the script is handed,
'pick <id>' for what command 400/6 finds at the box's fractions, and
'cursor <x> <y>' (the canvas cursor in pixels) after every pointer move.
The canvas keeps its default mouse style (5) until the file 'relative'
appears in the working folder, then takes relative motion (style 2 | 8,
'style 10'), and after the file 'style8' style 8 alone ('style 8'); the
file 'quit' ends the run."""

import os
import sys

import _quvcore

KEYDOWN_EVENT, MOUSEDOWN_EVENT, BUTTON_EVENT, UPDATE_EVENT, MOUSE_MOVE_EVENT = 0, 2, 9, 13, 23
WIDTH, HEIGHT = 320.0, 240.0


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(*values):
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)
canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)
send(399, 3, canvas, '', 0.0)
group = send(377, 0, canvas, '', 0.0, 0.0, 0.0, 0.0)
box = send(0, 0, group, sys.argv[1], 1.0)
send(4, box, 0, '', 40.0, 40.0, 40.0)
send(2, box, 0, '', 120.0, 70.0, 0.0)
out('canvas', canvas, 'group', group, 'box', box, 'mode', send(400, 1, canvas))

frames = 0
styles = []


def on_button(node, state):
    out('button', node.id, state)


def on_down(button):
    out('mousedown', button)


def on_move(event):
    position = send(99, 0, canvas, '', 64)
    out('cursor', '%d %d' % (round(position[0]), round(position[1])))


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        picked = send(400, 6, canvas, '', 120.0 / WIDTH, 70.0 / HEIGHT, 65, 1)
        out('pick', picked.id)
        out('ready')
    for name, style in (('relative', 2 | 8), ('style8', 8)):
        if name not in styles and os.path.exists(name):
            styles.append(name)
            send(399, 5, canvas, '', style, 0)
            out('style', send(400, 5, canvas))
    if os.path.exists('quit'):
        send(63)


for event, handler in ((BUTTON_EVENT, on_button), (MOUSEDOWN_EVENT, on_down),
                       (MOUSE_MOVE_EVENT, on_move), (UPDATE_EVENT, on_update)):
    _quvcore._ipcSendEx(1, (event, handler, 1, 0, 0))
