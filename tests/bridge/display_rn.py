"""The display, key and mouse commands with a render node. Before go() it
sets the window to 320 x 240 and its title (command 333), afterwards prints
what command 334 reads back. It loads the box given as the first argument 5
units ahead of view 0 and adds a render node to scene 0 (command 43) that
draws the world once more after the window's pass, straight into the frame
buffer, in a 64 x 64 viewport at the window's corner cleared blue (command
44), and prints what command 67 reads back. It saves the window to 'plain.bmp'
after set-up, to 'culled.bmp' with auto-cull on and nothing watched, and to
'watched.bmp' once the box is watched (command 333 selector 10). Then it
announces 'state keys' and waits until command 68 sees the A key down, and
'state pointer' until command 70 reads the pointer at client pixel (100, 50)
(y up: 189), each at most 30 seconds. A wrong answer ends the run with exit
code 10."""

import sys
import time

import _quvcore

UPDATE_EVENT = 13


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*words):
    print(*words)
    sys.stdout.flush()


def expect(label, value, wanted):
    if value != wanted:
        say('FAILED:', label, value, wanted)
        sys.exit(10)


send(333, 3, 0, '', 320, 240)
send(333, 7, 0, 'display_rn')
send(146, 0)
expect('334/3', send(334, 3), [320, 240])
expect('334/7', send(334, 7), 'display_rn')

box = send(0, 0, -1, sys.argv[1], 1.0)
send(2, box, 0, '', 0.0, 1.82, 5.0)

node = send(43, 0)
send(44, 12, node, '', 1, 0)
send(44, 0, node, '', 2)
send(44, 2, node, '', 0, 0, 64, 64)
send(44, 9, node, '', 0.0, 0.0, 1.0, 1.0)
expect('67/0', send(67, node, 0), 2)
expect('67/2', send(67, node, 2), [0, 0, 64, 64])
expect('67/9', send(67, node, 9), [0.0, 0.0, 1.0, 1.0])
expect('67/12', send(67, node, 12), 1)
expect('67/5 of a box', send(67, box, 5), None)
expect('67/7 of a box', send(67, box, 7), 1)
expect('67/14', send(67, node, 14), None)
say('67/5', type(send(67, node, 5)).__name__)

# Each step runs a few frames after the one before, so the frame it captures
# shows the change.
steps = [
    lambda: send(333, 10, 0, 'plain.bmp'),
    lambda: send(44, 14, node, '', 1),
    lambda: send(333, 10, 0, 'culled.bmp'),
    lambda: send(44, 15, node, '', box),
    lambda: send(333, 10, 0, 'watched.bmp'),
]
frames = 0
state = None
since = 0.0


def enter(name):
    global state, since
    state, since = name, time.monotonic()
    say('state', name)


def timed_out():
    return time.monotonic() - since >= 30.0


def on_update(event):
    global frames
    frames += 1
    if steps:
        if frames % 3 == 0:
            steps.pop(0)()
        return
    if state is None:
        if frames % 3 == 0:
            enter('keys')
    elif state == 'keys':
        if send(68, 1, ord('a')) is True or timed_out():
            say('68/1', send(68, 1, ord('a')))
            enter('pointer')
    elif state == 'pointer':
        position = send(70, 1, 1)
        if position == [100.0, 189.0] or timed_out():
            say('70/1', ' '.join('%g' % v for v in position))
            enter('done')
            send(63)


_quvcore._ipcSendEx(1, (UPDATE_EVENT, on_update, 1, 0, 0))
