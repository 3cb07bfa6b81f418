"""Views and windows through the window, view and engine commands: a view
matrix set and read back, heading and pitch of turned views, a second
window placed over the middle of the first and removed again, user data
with zero bytes, and frame time paused by a requester. Stage 0 has window 1
(clear colour blue) over the middle of window 0, stage 1 has it removed
(the test reads the window at each and leaves "ackN"). Prints what it
checks; a FAILED line on a wrong value. Ends the run when done."""

import math
import struct
import threading

from script_checks import after_frames, expect, near, send, stage

COMPOSITE = 2



def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


def angle(a, b):
    # The signed angle in degrees between (a, b) and the b axis.
    length = f32(math.sqrt(f32(a * a + b * b)))
    if length == 0.0:
        return 0.0
    degrees = f32(f32(math.acos(f32(b / length))) * 180.0 / f32(3.1415927))
    return -degrees if a < 0 else degrees


def set_matrix(view, rows, bits=COMPOSITE):
    for number, row in enumerate(rows):
        send(102 + number, 0, 0, '', *row)
    send(153, view, bits, '', 0.0)


send(146, 0)

# A quarter turn about y, moved to (1, 2, 3).
matrix = [[0.0, 0.0, -1.0, 0.0], [0.0, 1.0, 0.0, 0.0], [1.0, 0.0, 0.0, 0.0], [1.0, 2.0, 3.0, 1.0]]
set_matrix(0, matrix)
flat = [value for row in matrix for value in row]
expect('matrix by 297', send(297, 6, 0, '', COMPOSITE), near(send(297, 6, 0, '', COMPOSITE), flat))
expect('matrix by 79', send(79, -23, 0), near(send(79, -23, 0), flat))
expect('translation', send(297, 0, 0), near(send(297, 0, 0), [1.0, 2.0, 3.0]))
expect('unlisted 297', send(297, 5, 0), send(297, 5, 0) is None)

for yaw, pitch in ((30.0, 20.0), (-120.0, -45.0), (170.0, 80.0)):
    send(136, 0, COMPOSITE, '', yaw, pitch, 0.0, 0.0)
    look = send(79, -19, 0)
    heading, pitch_read = send(79, -21, 0), send(79, -22, 0)
    x, y, z = look[0], look[1], look[2]
    wanted_heading = angle(x, z)
    wanted_pitch = -angle(y, f32(math.sqrt(f32(z * z + x * x))))
    expect('heading %g' % yaw, heading, abs(heading - wanted_heading) < 1e-3)
    expect('pitch %g' % pitch, pitch_read, abs(pitch_read - wanted_pitch) < 1e-3)

# Straight down: the look direction has no horizontal part.
set_matrix(0, [[1.0, 0.0, 0.0, 0.0], [0.0, 0.0, -1.0, 0.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 0.0, 1.0]])
look = send(79, -19, 0)
expect('looks straight up or down', look, abs(look[0]) == 0.0 and abs(look[2]) == 0.0 and abs(look[1]) == 1.0)
expect('heading straight down', send(79, -21, 0), send(79, -21, 0) == 0.0)
send(78, 0, 28)  # the view back to its start

expect('frame number', send(79, -28), isinstance(send(79, -28), int))
expect('unset option', send(79, -44, 0, 'test.nothing.here'), send(79, -44, 0, 'test.nothing.here') is None)
expect('cluster mask', send(79, -26), send(79, -26) == 18446744073709551615)

# User data: the key is the text of command 221.
send(221, 0, 0, 'k')
send(402, 1, 0, b'a\x00b')
expect('user data', send(403, 1, 0, 'k'), send(403, 1, 0, 'k') == b'a\x00b')
send(402, 1, 0, b'')
expect('empty user data', send(403, 1, 0, 'k'), send(403, 1, 0, 'k') == b'')
expect('user data, other selector', send(403, 2, 0, 'k'), send(403, 2, 0, 'k') is None)


def steps():
    window = send(31, 5)
    expect('window', window, window == 1)
    send(213, window, 0)
    send(211, window, 0, '', 0.25, 0.25)
    send(212, window, 0, '', 0.375, 0.625)  # top-left corner, fractions from the bottom
    send(13, window, 0, '', 0.0, 0.0, 1.0, 1.0)
    expect('position', send(332, 0, window), near(send(332, 0, window), [0.375, 0.625]))
    expect('size', send(332, 1, window), near(send(332, 1, window), [0.25, 0.25]))
    expect('clear colour', send(332, 10, window), near(send(332, 10, window), [0.0, 0.0, 1.0, 1.0]))
    expect('view of the window', send(332, 31, window), send(332, 31, window) == 0)
    send(392, window, -1, '', 3.0, 0.0)  # every bit, both eyes
    mask = send(332, 85, window, '', 3.0)
    expect('full cull mask', mask, mask == 4294967295)
    expect('unlisted 332', send(332, 3, window), send(332, 3, window) is None)
    if not stage(0):
        send(63)
        return
    removed = send(363, window)
    expect('removed', removed, removed is True)
    removed = send(363, window)
    expect('removed twice', removed, removed is False)
    if not stage(1):
        send(63)
        return

    after_frames(2)
    send(266, 1, 0, 't')
    after_frames(1)
    paused = send(79, -29)
    after_frames(2)
    expect('paused time', send(79, -29), send(79, -29) == paused)
    send(266, 0, 0, 't')
    after_frames(2)
    expect('time goes on', send(79, -29), send(79, -29) > paused)
    send(63)


threading.Thread(target=steps).start()
