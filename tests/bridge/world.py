"""The bridge's world test: opens the window, loads the box given as the
first argument into scene 0, places it in front of view 0 with node commands
and ends the loop from a thread after about three seconds. Each step prints
what it got; a wrong result ends the run with exit code 10."""

import math
import threading
import time

import _quvcore


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def expect(label, value, ok):
    print(label, value)
    if not ok:
        print('FAILED:', label)
        sys.exit(10)


box_file = sys.argv[1]
go = send(146, 0)
expect('go', go, go is True)
expect('go again', send(146, 0), True)

missing = send(0, 0, -1, 'no_such_model.osgt', 1.0)
expect('missing', missing, missing == -1)
box = send(0, 0, -1, box_file, 1.0)
expect('box', box, isinstance(box, int) and box >= 0)
group = send(166, 0, -1)
expect('group', group, isinstance(group, int) and group >= 0 and group != box)
send(291, box, group, '', 0.0, 0.0, 0.0, 0.0)

angle = math.radians(30.0)
send(2, box, 0, '', 0.0, 0.0, 2.0)
send(194, box, 0, '', 0.0, 0.0, math.sin(angle / 2), math.cos(angle / 2))
send(4, box, 0, '', 1.5, 1.5, 1.5)
for row, values in enumerate([(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 1.82, 3, 1)]):
    send(102 + row, 0, 0, '', *values)
send(154, group, 0, '')

main_thread = threading.current_thread()


def finish():
    time.sleep(3.0)
    print('quit from', 'main' if threading.current_thread() is main_thread else 'a script thread')
    send(63)


threading.Thread(target=finish).start()
