"""What the widget scripts share: the command call, one JSON line per
output, a screen-ortho canvas on window 0 (canvas pixels counted from the
bottom left), and the per-frame step that prints 'ready' once three frames
were drawn and ends the run when the file 'quit' appears in the working
folder."""

import json
import os
import sys

import _quvcore

BUTTON_EVENT, SLIDER_EVENT, UPDATE_EVENT, TEXTBOX_EVENT, LIST_EVENT = 9, 10, 13, 15, 16


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(value):
    sys.stdout.write(json.dumps(value, sort_keys=True) + '\n')
    sys.stdout.flush()


def screen_canvas():
    """Window 0 with a screen-ortho canvas; its id."""
    send(146, 0)
    canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)
    send(399, 3, canvas, '', 0.0)
    return canvas


def place(node, x, y):
    send(2, node, 0, '', x, y, 0.0)
    return node


def run(handlers, ready, each_frame=None):
    """Registers the global event handlers ({event id: function}) and the
    frame step: 'ready' with ready() after three frames, each_frame() every
    frame, the end of the run once 'quit' exists."""
    frames = [0]

    def on_update(event):
        frames[0] += 1
        if frames[0] == 3:
            out({'ready': ready()})
        if each_frame:
            each_frame()
        if os.path.exists('quit'):
            send(63)

    for event, handler in list(handlers.items()) + [(UPDATE_EVENT, on_update)]:
        _quvcore._ipcSendEx(1, (event, handler, 1, 0, 0))
