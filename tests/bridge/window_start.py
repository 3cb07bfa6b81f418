"""Windows and views changed by a script thread from the moment the script
ends, while the render loop starts: the box model (the argument) and three
more windows give the loop's start something to preload, and the thread
adds windows with views of their own, sets them up and removes them again
until the loop has drawn a few frames. Prints "churned N" with the number
of rounds; a FAILED line when the frames do not come. Ends the run."""

import sys
import threading
import time

from script_checks import expect, out, send

send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', box, isinstance(box, int) and box >= 0)
send(2, box, 0, '', 0.0, 1.82, 4.0)
for number in range(3):
    window = send(31)
    send(211, window, 0, '', 0.25, 0.25)
    send(212, window, 0, '', 0.25 * number, 1.0)


def churn():
    made = []
    rounds = 0
    until = time.time() + 60.0
    while send(79, -28) < 3:
        if time.time() > until:
            out('FAILED: no frames')
            break
        window = send(31)
        view = send(30, 0)
        send(213, window, view)
        send(133, view, 0, '', 0.0, 1.82, float(rounds % 5), 2.0)
        send(211, window, 0, '', 0.5, 0.5)
        send(212, window, 0, '', 0.25, 0.75)
        send(13, window, 0, '', 1.0, 0.0, 0.0, 1.0)
        send(172, window, rounds % 3)
        made.append((window, view))
        if len(made) > 3:
            window, view = made.pop(0)
            send(363, window)
            send(364, view)
        rounds += 1
    for window, view in made:
        send(363, window)
        send(364, view)
    out('churned', rounds)
    send(63)


threading.Thread(target=churn).start()
