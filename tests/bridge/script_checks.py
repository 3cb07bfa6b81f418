"""What the bridge's test scripts share: sending commands, printing lines
whole, and a check that prints a FAILED line for a wrong value."""

import os
import sys
import time

import _quvcore


def out(*values):
    # One write per line: print writes its pieces separately, and lines of
    # two threads would mix.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def callback(event, function, priority=0):
    return _quvcore._ipcSendEx(1, (event, function, 1, 0, priority))


def expect(label, value, ok):
    out(label, value)
    if not ok:
        out('FAILED:', label)


def near(values, wanted, tolerance=1e-5):
    """Whether the list holds the wanted numbers, each within the tolerance."""
    return len(values) == len(wanted) and all(abs(a - b) <= tolerance for a, b in zip(values, wanted))


def stage(number):
    """Once the render loop has drawn two more frames (so that the window
    shows what the script did, not a splash still up), prints "stage N" and
    waits until the test, having read the window, leaves the file "ackN" in
    the working folder; False (with a FAILED line) when it does not within a
    minute. Call it from a script thread: the main thread's body runs before
    the loop draws."""
    after_frames(2)
    out('stage', number)
    until = time.time() + 60.0
    while not os.path.exists('ack%d' % number):
        if time.time() > until:
            out('FAILED: stage', number, 'was not acknowledged')
            return False
        time.sleep(0.05)
    return True


def after_frames(count):
    """Returns once the render loop has drawn `count` more frames (at most
    30 seconds)."""
    start = send(79, -28)
    until = time.time() + 30.0
    while send(79, -28) < start + count and time.time() < until:
        time.sleep(0.01)


def quit_after_frames(count, line='quit'):
    """Prints the line and ends the render loop (command 63) at the update
    of frame `count` from now."""
    left = [count]

    def on_update(event):
        left[0] -= 1
        if left[0] == 0:
            out(line)
            send(63)

    callback(13, on_update)


def every_few_frames(steps, frames=3):
    """Runs the functions of the list in order from the update event, each
    `frames` frames after the one before, so that a step that saves the
    window captures a frame that shows what the step before it did."""
    count = [0]

    def on_update(event):
        count[0] += 1
        if steps and count[0] % frames == 0:
            steps.pop(0)()

    callback(13, on_update)
