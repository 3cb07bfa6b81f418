"""Sensor plug-in commands: 27 loads "test_sensor.dll"; 90 reads its
description (9), its file name (28) and its data, whose first value the
plug-in advances once per frame. Exit code 0, or 1 when 300 frames pass
without five readings. Prints what it read."""

import sys

from script_checks import callback, out, send

UPDATE_EVENT = 13


frames = 0
readings = []


def on_update(event):
    global frames
    frames += 1
    readings.append(send(90, 0, sensor)[0])
    if len(readings) == 5:
        steps = [after - before for before, after in zip(readings, readings[1:])]
        out('steps', steps)
        if steps != [1.0] * 4:
            sys.exit(1)
        send(63)
    elif frames >= 300:
        out('FAILED: readings', readings)
        sys.exit(1)


send(146, 0)
sensor = send(27, 0, 0, 'test_sensor.dll')
out('sensor', sensor, repr(send(90, 9, sensor)), repr(send(90, 28, sensor)))
out('missing', send(27, 0, 0, 'no_such_sensor.dll'), send(90, 0, 7))
callback(UPDATE_EVENT, on_update)
