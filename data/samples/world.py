"""The sample world: a box with coloured faces in front of the main view.
A thread ends the run after about three seconds."""

import math
import threading
import time

import _quvcore


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


send(146, 0)                          # go(): opens the window

group = send(166, 0, -1)              # a group at the root of scene 0
box = send(0, 0, -1, 'box.osgt', 1.0) # the model, loaded as read
send(291, box, group, '', 0.0, 0.0, 0.0, 0.0)   # the box moves under the group

angle = math.radians(30.0)
send(2, box, 0, '', 0.0, 0.0, 2.0)                            # 2 forward
send(194, box, 0, '', 0.0, 0.0, math.sin(angle / 2), math.cos(angle / 2))
send(4, box, 0, '', 1.5, 1.5, 1.5)
for row, values in enumerate([(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 1.82, 3, 1)]):
    send(102 + row, 0, 0, '', *values)
send(154, group, 0, '')                                       # 3 more forward, at eye height


def finish():
    time.sleep(3.0)
    send(63)                                                  # quit


threading.Thread(target=finish).start()
