"""The head-mounted display extension over the simulated runtime: an HMD, two
controllers, a tracking reference and a generic tracker (class 3, never a
sensor) are set up through ctypes, "parvex.dll" is loaded and the sensor
lists are counted. View 0 follows the HMD sensor through a link; the first
controller's trigger is pressed and released; its render model is placed
ahead of the view (stage 0: the test reads the window). The HMD's values,
its hidden-area mesh and a controller's configuration items are read on the way. With the argument
"missing" the runtime is not there: the counts are printed and the run ends.
Prints what it checks; a FAILED line on a wrong value."""

import ctypes
import os
import sys
import threading

import quv
from script_checks import after_frames, callback, expect, out, send, stage

SENSOR_DOWN_EVENT = 27
SENSOR_UP_EVENT = 28
EXTENSION_SENSOR = 3  # linkable types
VIEW = 1
TRIGGER = 1 << 33

missing = len(sys.argv) > 1 and sys.argv[1] == 'missing'
if not missing:
    sim = ctypes.CDLL(os.environ['QUV_OPENVR_RUNTIME'])
    sim.vrsim_set_controller_state.argtypes = [ctypes.c_int, ctypes.c_ulonglong, ctypes.c_ulonglong, ctypes.c_void_p]
    for index, device_class in ((0, 1), (1, 2), (2, 2), (3, 4), (4, 3)):
        sim.vrsim_set_device(index, device_class, 1)
    sim.vrsim_set_pose(0, 1, (ctypes.c_float * 12)(1, 0, 0, 0.5, 0, 1, 0, 1.5, 0, 0, 1, 2.0))

send(146, 0)
extension = quv.addExtension('parvex.dll')
vr = quv.ParvexExtension(extension.id)
hmds, controllers, cameras = vr.getHMDList(), vr.getControllerList(), vr.getCameraList()
out('counts', len(hmds), len(controllers), len(cameras))
if missing:
    send(63)
    sys.exit(0)

buttons = []


def on_button(kind):
    def handler(event):
        buttons.append((kind, event.button, event.object.id == controllers[0].id))
    return handler


callback(SENSOR_DOWN_EVENT, on_button('down'))
callback(SENSOR_UP_EVENT, on_button('up'))


def near(values, wanted):
    return len(values) == len(wanted) and all(abs(a - b) < 1e-4 for a, b in zip(values, wanted))


def wait_for_buttons(count):
    for _ in range(300):
        if len(buttons) >= count:
            return True
        after_frames(1)
    return False


def steps():
    expect('names', (hmds[0].getName(), controllers[1].getName(), cameras[0].getName()),
           (hmds[0].getName(), controllers[1].getName(), cameras[0].getName()) ==
           ('Parvex HMD', 'Parvex Controller', 'Parvex Camera'))
    link = send(351, hmds[0].id, 0, '', EXTENSION_SENSOR, VIEW, 0.0)
    expect('link', link, isinstance(link, int) and link >= 0)
    after_frames(2)
    where = send(352, 0, 0, '', VIEW)
    expect('view at the pose', where, near(where, [0.5, 1.5, -2.0]))

    sim.vrsim_set_controller_state(1, TRIGGER, 0, None)
    wait_for_buttons(1)
    expect('trigger down', controllers[0].isButtonDown(vr.BUTTON_TRIGGER),
           controllers[0].isButtonDown(vr.BUTTON_TRIGGER))
    sim.vrsim_set_controller_state(1, 0, 0, None)
    wait_for_buttons(2)
    expect('buttons', buttons, buttons == [('down', 2, True), ('up', 2, True)])

    hmd = hmds[0]
    expect('render size', hmd.getRenderSize(), hmd.getRenderSize() == [1512, 1680])
    expect('right projection', hmd.getProjectionMatrix(2)[:4], hmd.getProjectionMatrix(2)[:4] == [-1, -5, -9, -13])
    expect('ipd', round(hmd.getIPD(), 4), round(hmd.getIPD(), 4) == 0.064)
    expect('frustum', len(cameras[0].getFrustum()), len(cameras[0].getFrustum()) == 6)
    mesh = hmd.getHiddenAreaMesh()
    expect('hidden mesh kept', mesh is not None, mesh is not None and hmd.getHiddenAreaMesh() is mesh)
    ui = controllers[0].createConfigUI()
    labels = [item[1] for item in ui.items] + [item[1] for row in ui.items[3:] for item in row[-1].items]
    expect('config items', labels, labels == ['Trackpad X ', 'Trackpad Y ', 'Trigger', 'Buttons', '', 'Menu', 'Grip',
                                              'Trigger', 'Trackpad', 'Trackpad Touch'])

    model = controllers[0].addModel()
    expect('model', model, model is not None)
    if model is not None:
        send(2, model.id, 0, '', 0.5, 1.5, 1.0)  # three units ahead of the view
    if stage(0):
        send(63)


threading.Thread(target=steps).start()
