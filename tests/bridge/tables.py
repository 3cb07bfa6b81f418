"""Table test of the event bridge through _quvcore: each check prints
'label -> value'; the camera checks run in frames, and the run ends with
command 63 after the last."""

import sys

import _quvcore

KEYDOWN_EVENT, UPDATE_EVENT = 0, 13
USER = 250


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def ex(number, *args):
    return _quvcore._ipcSendEx(number, args if number != 5 else args[0])


def check(label, call):
    try:
        value = repr(call())
    except Exception as error:
        value = type(error).__name__ + ': ' + str(error)
    print(label, '->', value)
    sys.stdout.flush()


def stopper(*args):
    return True


def passer(*args):
    return 1


ex(1, USER, passer, 1, 0, 0)
check('trigger not stopped', lambda: ex(3, USER, ('x',)))
ex(1, USER, stopper, 1, 0, 0)
check('trigger stopped', lambda: ex(3, USER, ('x',)))
ex(1, USER, None, 1, 0, 0)
check('cleared', lambda: ex(3, USER, ('x',)))

classes = [send(314, 0) for _ in range(5)]
print('classes', classes)
send(314, -1, classes[4])
send(314, -1, classes[2])
check('reused ids', lambda: [send(314, 0), send(314, 0)] == [classes[4], classes[2]])

check('str callable', lambda: ex(1, KEYDOWN_EVENT, 'passer', 1, 0, 0))
check('event class method', lambda: ex(1, KEYDOWN_EVENT, quv.EventClass(classes[0]).__init__, 1, 0, 0))
check('float event id', lambda: (ex(1, USER + 0.7, stopper, 1, 0, 0), ex(3, USER, ()))[1])
ex(1, USER, None, 1, 0, 0)

check('376 toggle', lambda: (send(376, classes[0], 1, '', -1.0), send(376, classes[0], 2))[1])
check('376 set', lambda: (send(376, classes[0], 1, '', 0.5), send(376, classes[0], 2))[1])
check('376 clear', lambda: (send(376, classes[0], 1, '', 0.0), send(376, classes[0], 2))[1])

check('77', lambda: (send(77, 0, 0, "from_77 = 'ü'"), from_77)[1])
check('77 bad', lambda: send(77, 0, 0, 'def broken(:'))

check('versions', lambda: [ex(8, '5.4rc1', '5.3'), ex(8, '5.010', '5.9'), ex(8, '5.4', '5.4.0'),
                           ex(8, '5.4 beta 1', '5.4')])
check('mask', lambda: (ex(5, -1), ex(5, 1))[1])

send(146, 0)
group = send(166, 0, -1)
got = []


def on_node(*args):
    got.append(args)
    return True


ex(9, group, 1, USER, on_node, 0)
check('object event', lambda: (ex(11, group, 1, USER, ('n',)), got))
ex(10, group, 1, USER, on_node)
check('object event removed', lambda: (ex(11, group, 1, USER, ('m',)), len(got)))
check('object handler not callable', lambda: ex(9, group, 1, USER, None, 0))
send(358, 2, 0)
check('358 view', lambda: send(358, 3))

class Cam(quv.CameraHandler):
    def __init__(self):
        self.updates = 0

    def _camUpdate(self, event):
        self.updates += 1


cam = Cam()
check('camera', lambda: ex(4, cam))
frames = 0


def on_update(event):
    global frames
    frames += 1
    if frames == 5:
        check('camera updates', lambda: cam.updates > 0)
        check('camera removed', lambda: ex(4, None))
        updates[0] = cam.updates
    if frames == 8:
        check('camera quiet', lambda: cam.updates == updates[0])
        send(63)


updates = [0]
_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
