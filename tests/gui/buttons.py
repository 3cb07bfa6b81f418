"""Push, toggle, checkbox and radio widgets on a screen-ortho canvas of
window 0 (320 x 240, canvas pixels counted from the bottom left), each
centred on a known pixel. Prints one JSON line per BUTTON_EVENT, then
'ready' with the widget ids once three frames were drawn. Files that appear
in the working folder make it act once each: 'query' prints the radio-group
readers and checkbox states, 'uncheck' unchecks the checkbox by command,
'theme' gives activeBack a new colour and updates the widgets, 'disable'
disables the push button and the checkbox; 'quit' ends the run."""

import json
import os
import sys

import _quvcore

BUTTON_EVENT, UPDATE_EVENT = 9, 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def out(value):
    sys.stdout.write(json.dumps(value, sort_keys=True) + '\n')
    sys.stdout.flush()


def place(node, x, y):
    send(2, node, 0, '', x, y, 0.0)
    return node


def toggle(label, group, x, y):
    send(221, 0, 0, group)
    return place(send(113, 0, canvas, label, 0.0), x, y)


send(146, 0)
canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)
send(399, 3, canvas, '', 0.0)

ids = {}
ids['ok'] = place(send(113, 0, canvas, 'OK', 1.0), 60.0, 200.0)
ids['a'] = toggle('A', 'g', 60.0, 140.0)
ids['b'] = toggle('B', 'g', 160.0, 140.0)
ids['check'] = place(send(106, 0, 0, '', canvas), 260.0, 200.0)
ids['radios'] = [place(send(259, 0, canvas, 'size'), x, 60.0) for x in (200.0, 250.0, 300.0)]
for name in ('b', 'a', 'B'):
    place(send(259, 0, canvas, name), -200.0, -200.0)


def on_button(node, state):
    out({'event': 'button', 'id': node.id, 'button': state})


frames = 0
done = []


def once(name):
    if name in done or not os.path.exists(name):
        return False
    done.append(name)
    return True


def on_update(event):
    global frames
    frames += 1
    if frames == 3:
        out({'ready': ids})
    if once('query'):
        out({'selected': send(79, -49, 0, 'g'), 'buttons': list(send(79, -50, 0, 'size')),
             'groups': list(send(79, -48, 0, '')), 'check': send(109, ids['check']),
             'a': send(109, ids['a']), 'b': send(109, ids['b'])})
    if once('uncheck'):
        send(110, ids['check'], 0)
        out({'unchecked': send(109, ids['check'])})
    if once('theme'):
        send(348, 8, 0, '', 1.0, 0.0, 0.0, 1.0)
        send(348, -1)
        out({'theme': 1})
    if once('disable'):
        send(242, ids['ok'], 0)
        send(242, ids['check'], 0)
        out({'disabled': 1})
    if os.path.exists('quit'):
        send(63)


for event, handler in ((BUTTON_EVENT, on_button), (UPDATE_EVENT, on_update)):
    _quvcore._ipcSendEx(1, (event, handler, 1, 0, 0))
