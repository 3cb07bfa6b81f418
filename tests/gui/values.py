"""A slider and a progress bar on a screen-ortho canvas of window 0
(320 x 240, canvas pixels counted from the bottom left): the slider centred
on (160, 180), the progress bar "Loading" on (160, 90) at 0.25. Prints one
JSON line per SLIDER_EVENT and BUTTON_EVENT (with the slider's dragging
state), then 'ready' with the ids once three frames were drawn; the file
'quit' in the working folder ends the run."""

import json
import os
import sys

import _quvcore

BUTTON_EVENT, SLIDER_EVENT, UPDATE_EVENT = 9, 10, 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(value):
    sys.stdout.write(json.dumps(value, sort_keys=True) + '\n')
    sys.stdout.flush()


send(146, 0)
canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)
send(399, 3, canvas, '', 0.0)
slider = send(114, 0, canvas)
send(2, slider, 0, '', 160.0, 180.0, 0.0)
bar = send(316, 0, canvas, 'Loading')
send(2, bar, 0, '', 160.0, 90.0, 0.0)
send(111, bar, 0, '', 0.25)


def on_button(node, state):
    out({'event': 'button', 'id': node.id, 'button': state, 'dragging': bool(send(152, slider))})


def on_slider(node, pos):
    out({'event': 'slider', 'id': node.id, 'pos': round(pos, 4), 'dragging': bool(send(152, slider))})


frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        out({'ready': {'slider': slider, 'bar': bar, 'progress': send(112, bar)}})
    if os.path.exists('quit'):
        send(63)


for event, handler in ((BUTTON_EVENT, on_button), (SLIDER_EVENT, on_slider), (UPDATE_EVENT, on_update)):
    _quvcore._ipcSendEx(1, (event, handler, 1, 0, 0))
