"""Timer test: timer 5 of the global event class ticks every frame and moves
the box across the view; an update handler counts the frames. After 60
ticks the timer handler leaves with sys.exit(7), which the exit handler sees
without arguments. Prints what the test checks; 'FAILED' on a wrong value."""

import sys

import _quvcore

TIMER_EVENT = 7
UPDATE_EVENT = 13
EXIT_EVENT = 6


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def callback(event, function, priority=0):
    return _quvcore._ipcSendEx(1, (event, function, 1, 0, priority))


send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
group = send(166, 0, -1)
send(291, box, group, '', 0.0, 0.0, 0.0, 0.0)
send(4, box, 0, '', 0.8, 0.8, 0.8)
for row, values in enumerate([(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 1.82, 3, 1)]):
    send(102 + row, 0, 0, '', *values)
send(154, group, 0, '')

ticks = 0
frames = 0
elapsed_ok = True


def on_update(event):
    global frames
    frames += 1


def on_timer(timer):
    global ticks, elapsed_ok
    if timer != 5:
        print('FAILED: timer id', timer)
    ticks += 1
    elapsed = send(267)
    if not isinstance(elapsed, float) or elapsed < 0.0:
        elapsed_ok = False
    send(2, box, 0, '', -1.2 + 2.4 * ticks / 60.0, 0.0, 2.0)
    if ticks == 60:
        print('ticks', ticks, 'frames', frames, 'elapsed ok', elapsed_ok)
        sys.stdout.flush()
        sys.exit(7)


def on_exit(*args):
    print('exit handler', args)


callback(UPDATE_EVENT, on_update)
print('callback', callback(TIMER_EVENT, on_timer))
callback(EXIT_EVENT, on_exit)
send(1, 5, -1, '', 0.0, 0.0)
