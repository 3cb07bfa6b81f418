"""Render-state and light commands on a model of one grey lit quad, "quad",
in front of view 0. The model file is the argument; the acknowledgements go
into the working folder. The script goes through numbered stages: it prints
"stage N", then waits until the test has read the window and written the
file "ackN". A wrong result or a stage not acknowledged in time prints a
FAILED line."""

import sys
import threading

from script_checks import expect, out, send, stage

send(146, 0)
model = send(0, 0, -1, sys.argv[1], 1.0)
out('model', model)
if not isinstance(model, int) or model < 0:
    out('FAILED: model')
    sys.exit(10)

DEFAULT_FLAGS = -1.0  # the node's operation mode


def add_light():
    light = send(24, 0, -1, '', 0.0)  # group 0, under the scene's root
    expect('light', light, isinstance(light, int) and light >= 0)
    send(40, light, 0, '', 0.0, 1.82, 0.0, 1.0)  # a point light at the eye
    send(394, 1, light, '', 1.0)
    expect('shadow mode', send(395, 1, light), send(395, 1, light) == 1)
    expect('shadow mode, other selector', send(395, 0, light), send(395, 0, light) is None)
    return light


def steps():
    light = None
    for number in range(7):
        if number == 1:
            light = add_light()
        elif number == 2:
            send(156, light, 0, '', 0.0)  # intensity 0: no light from it
        elif number == 3:
            send(50, light, 0, '', 0.0)  # switch it off: a new intensity
            send(156, light, 0, '', 1.0)  # does not reach the window
        elif number == 4:
            send(50, light, 1, '', 0.5)  # switch it on again
        elif number == 5:
            send(276, model, 1, '', 1.0, 0.0, 0.0, DEFAULT_FLAGS)  # lines
        elif number == 6:
            send(276, model, 1, '', 0.0, 0.0, 0.0, DEFAULT_FLAGS)  # filled
            send(102, 0, 0, '', 1.0, 0.0, 0.0, 0.0)  # keeps x >= 0
            send(120, model, 0, '', DEFAULT_FLAGS, 0.0)
        if not stage(number):
            break
    send(63)


threading.Thread(target=steps).start()
