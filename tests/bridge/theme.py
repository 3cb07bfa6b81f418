"""The theme-change event of command 348 and the answers of the GUI
commands on a window without a canvas. Prints what it checks; a FAILED line on a
wrong value. Ends the run when done."""

import quv
from script_checks import callback, expect, send

send(146, 0)
theme_event = send(329, 0, 0, 'THEME_CHANGE_EVENT')
received = []


def on_theme(*arguments):
    received.append(arguments)


callback(theme_event, on_theme)

theme = object()
quv.getTheme = lambda: theme
send(348, -1)
expect('handler called before 348 returned', len(received), received == [(theme,)])


def broken():
    raise RuntimeError('no theme here')


quv.getTheme = broken
send(348, -1)
expect('no event without a theme', len(received), len(received) == 1)

send(348, 3, 1, '', 0.1, 0.2, 0.3, 0.4)  # a colour of the bridge's own theme
send(348, 3, 0, '', 0.1, 0.2, 0.3, 0.4)  # a colour of the engine's theme
send(348, -2, 12345)
colours = send(79, -32)


def near(colour, rgba):
    return all(abs(a - b) < 1e-6 for a, b in zip(colour, rgba))


# The engine's theme: its defaults, but for the colour set above.
expect('theme colours', colours, isinstance(colours, tuple) and len(colours) == 17 and
       near(colours[0], [0.77, 0.77, 0.77, 1.0]) and near(colours[3], [0.1, 0.2, 0.3, 0.4]) and
       near(colours[16], [0.7, 0.7, 0.7, 1.0]))

# Buttons: each Add answers a new id; the toggle button, first of the group
# "second" (the text of command 221), starts pressed. The selector commands
# answer None for the values they do not list.
checkbox = send(106, 0, 1)
expect('checkbox', checkbox, checkbox >= 0 and send(109, checkbox) == 0)
send(221, 0, 0, 'second')
toggle = send(113, 0, 0, 'first', 0.0)
expect('toggle button', toggle, toggle >= 0 and send(109, toggle) == 1)
label = send(113, 0, 0, 'first', float('nan'))
expect('button label', label, label >= 0 and label not in (checkbox, toggle) and send(109, label) == 0)
expect('drop list', send(319, 0, 0, '', 0.0, 0.0, 0.0, 0.0),
       send(319, 0, 0, '', 0.0, 0.0, 0.0, 0.0) not in (-1, checkbox, toggle, label))
expect('319 other', send(319, 0, 0, '', 0.0, 0.0, 0.0, 2.0), send(319, 0, 0, '', 0.0, 0.0, 0.0, 2.0) is None)
expect('377 other', send(377, 0, 0, '', 0.0, 0.0, 0.0, 2.0), send(377, 0, 0, '', 0.0, 0.0, 0.0, 2.0) is None)
expect('slider position', send(117, 5), send(117, 5) == 0.0)
expect('dragging', send(152, 5), send(152, 5) == 0)
expect('canvas pick', send(400, 6, 5, '', 0.5, 0.5, 0.0, 1.0).id, send(400, 6, 5, '', 0.5, 0.5, 0.0, 1.0).id == -1)
expect('canvas picks', send(400, 7, 5, '', 0.5, 0.5, 0.0, 0.0), send(400, 7, 5, '', 0.5, 0.5, 0.0, 0.0) == [])
expect('400 other', send(400, 2, 5), send(400, 2, 5) is None)
expect('radio groups', send(79, -48), send(79, -48) == ['second'])
expect('radio selection', send(79, -49, 0, 'g'), send(79, -49, 0, 'g') == -1 and send(79, -49, 0, 'second') == toggle)
render = send(258, 2)
expect('render statistics', render, isinstance(render, tuple) and len(render) == 11)
expect('scene statistics', send(258, 1, 0), isinstance(send(258, 1, 0), tuple) and len(send(258, 1, 0)) == 7)
expect('258 other', send(258, 3), send(258, 3) is None)
send(63)
