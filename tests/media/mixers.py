"""Two sound mixers and a filter from the script: a mixer at volume 0.5 on
the default device and a mixer under it at 0.8 with a low pass at 2000 Hz
(Q 1); the file given as the argument plays once through the second one.
Prints the volumes and the filter as the mixers give them back ('volumes
<parent> <child>', 'filter <tuple>'), lets the file play and ends; what was
heard is in the null device's file."""

import sys
import time

import _quvcore


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


parent = send(396, 1, -1, '', 0)
child = send(396, 1, parent, '', 0)
send(396, 6, parent, '', 0.5)
send(396, 6, child, '', 0.8)
send(396, 8, child, '', 1, 2000.0, 1.0)
print('volumes', send(397, 6, parent), send(397, 6, child))
print('filter', send(397, 8, child))
sys.stdout.flush()
send(396, 3, child, sys.argv[1], 0)
time.sleep(1.5)
