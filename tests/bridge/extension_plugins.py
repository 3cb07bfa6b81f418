"""Extension commands: 325 queues the options and 341 loads "test_ext.dll";
205 adds its sensor with command 2, which makes the sensor press button 2
from a worker thread at its first update. A SENSOR_DOWN_EVENT handler must
receive that sensor and button on the main thread. Exit code 0, or 1 when
300 frames pass without it. Prints what it checks."""

import sys
import threading

from script_checks import callback, out, send

UPDATE_EVENT = 13
SENSOR_DOWN_EVENT = 27


frames = 0


def on_down(event):
    out('down', event.object.id == sensor, event.button, threading.current_thread() is threading.main_thread())
    send(63)


def on_update(event):
    global frames
    frames += 1
    if frames >= 300:
        out('FAILED: no button press')
        sys.exit(1)


send(146, 0)
out('no queued options', send(341, 0, 0, 'test_ext.dll'))
send(325, 0, 0, 'options')
extension = send(341, 0, 0, 'test_ext.dll')
out('extension', extension)
sensor = send(205, extension, 2)
out('sensor', sensor)
out('bad extension', send(205, 98765, 2))
callback(SENSOR_DOWN_EVENT, on_down)
callback(UPDATE_EVENT, on_update)
