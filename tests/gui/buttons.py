"""Push, toggle, checkbox and radio widgets on a screen-ortho canvas of
window 0 (320 x 240, canvas pixels counted from the bottom left), each
centred on a known pixel. Prints one JSON line per BUTTON_EVENT, then
'ready' with the widget ids once three frames were drawn. Files that appear
in the working folder make it act once each: 'query' prints the radio-group
readers and checkbox states, 'uncheck' unchecks the checkbox by command,
'theme' gives activeBack a new colour and updates the widgets, 'disable'
disables the push button and the checkbox; 'quit' ends the run."""

import os

from widget_script import BUTTON_EVENT, out, place, run, screen_canvas, send


def toggle(label, group, x, y):
    send(221, 0, 0, group)
    return place(send(113, 0, canvas, label, 0.0), x, y)


canvas = screen_canvas()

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


done = []


def once(name):
    if name in done or not os.path.exists(name):
        return False
    done.append(name)
    return True


def act_on_files():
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


run({BUTTON_EVENT: on_button}, lambda: ids, act_on_files)
