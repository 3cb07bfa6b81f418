"""The head-mounted display: the extension parvex loads the headset runtime
named by $QUV_OPENVR_RUNTIME, lists the headsets and controllers it
tracks, reads the headset's render size and eye distance, and links the
headset to view 0, so the view moves with the head. No headset runtime
ships; the simulated one (standins/vrsim) stands in: when it is the
runtime, the script connects a simulated headset, standing half a unit to
the right, and a controller. Prints what it finds and ends by itself. Run
it from the repository's root:

    QUV_OPENVR_RUNTIME=$PWD/build/bin/libquv_vrsim.so build/bin/quvrun data/samples/hmd.py

(the runtime's path must be absolute: the runner works in this folder).
"""

import ctypes
import os
import sys
import threading
import time

import _quvcore
import quv

EXTENSION_SENSOR, VIEW = 3, 1                       # linkable types
HMD, CONTROLLER = 1, 2                              # device classes of the simulated runtime


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


if not os.environ.get('QUV_OPENVR_RUNTIME'):
    sys.exit('Set QUV_OPENVR_RUNTIME to the headset runtime library (see the top of hmd.py).')
runtime = ctypes.CDLL(os.environ['QUV_OPENVR_RUNTIME'])
if hasattr(runtime, 'vrsim_set_device'):
    runtime.vrsim_set_device(0, HMD, 1)             # slot 0: a connected headset
    runtime.vrsim_set_device(1, CONTROLLER, 1)      # slot 1: a connected controller
    # The headset's pose, a 3 x 4 matrix row by row: no turn, at (0.5, 1.6, 0) of the runtime.
    runtime.vrsim_set_pose(0, 1, (ctypes.c_float * 12)(1, 0, 0, 0.5, 0, 1, 0, 1.6, 0, 0, 1, 0))

send(146, 0)                                        # go(): opens the window
extension = quv.addExtension('parvex.dll')          # load the headset extension
vr = quv.ParvexExtension(extension.id)              # its script class
headsets, controllers = vr.getHMDList(), vr.getControllerList()
say('headsets', len(headsets), 'controllers', len(controllers))

torus = send(0, 0, -1, 'torus.obj', 0.0)            # something to look at
send(2, torus, 0, '', 0.0, 1.6, 5.0)                # 5 ahead
send(11, torus, 0, '', 0.9, 0.6, 0.2)               # orange


def follow_head():
    if not headsets:
        send(63)                                    # quit: nothing to follow
        return
    headset = headsets[0]
    say('render size', headset.getRenderSize(), 'eye distance %.3f' % headset.getIPD())
    send(351, headset.id, 0, '', float(EXTENSION_SENSOR), float(VIEW))   # link: the headset drives view 0
    frame = send(79, -28)                           # the number of frames drawn so far
    while send(79, -28) < frame + 3:                # a few frames for the link to run
        time.sleep(0.02)
    place = send(352, 0, 0, '', float(VIEW))        # the position of view 0
    say('view follows the headset at %.2f %.2f %.2f' % tuple(place))
    time.sleep(2.0)
    send(63)                                        # quit


threading.Thread(target=follow_head).start()
