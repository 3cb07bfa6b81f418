"""Widgets and the GUI: a canvas drawn flat over the window holds a push
button, a checkbox, a slider and a progress bar that fills up; clicking
the button or the checkbox, or dragging the slider, prints the event
("button <id> <state>", "slider <id> <position>"). Prints "ready" once
drawn and ends by itself after a few seconds. Run it from the repository's
root:

    build/bin/quvrun data/samples/widgets.py
"""

import sys
import threading
import time

import _quvcore

BUTTON_EVENT, SLIDER_EVENT = 9, 10


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def place(widget, x, y):
    send(2, widget, 0, '', x, y, 0.0)               # canvas pixels from the bottom left
    return widget


send(146, 0)                                        # go(): opens the window
canvas = send(377, 0, -1, '', 0.0, 0.0, 0.0, 1.0)   # a GUI canvas
send(399, 3, canvas, '', 0.0)                       # drawn flat over the window, 1 unit a pixel

button = place(send(113, 0, canvas, 'Press me', 1.0), 400.0, 480.0)   # a push button with its label
check = place(send(106, 0, 0, '', canvas), 400.0, 380.0)              # a checkbox, unchecked
slider = place(send(114, 0, canvas), 400.0, 280.0)                    # a slider
send(115, slider, 0, '', 0.3)                       # its knob at 30 %
bar = place(send(316, 0, canvas, 'Loading'), 400.0, 180.0)            # a progress bar with its label


def on_button(widget, state):
    say('button', widget.id, state)


def on_slider(widget, position):
    say('slider', widget.id, round(position, 3))


_quvcore._ipcSendEx(1, (BUTTON_EVENT, on_button, 1, 0, 0))   # call on_button for button events
_quvcore._ipcSendEx(1, (SLIDER_EVENT, on_slider, 1, 0, 0))   # and on_slider for slider events


def fill():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    for step in range(41):
        send(111, bar, 0, '', step / 40.0)          # the bar's progress, 0 to 1
        time.sleep(0.1)
    send(63)                                        # quit


threading.Thread(target=fill).start()
