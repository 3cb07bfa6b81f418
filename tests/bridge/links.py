"""Links and linkables of two boxes, A and B, through commands 349 to 352,
371 and 308. The box model is the argument. Stage 0 has A hidden in front
of view 0 and B elsewhere; stage 1 has B moved there by the link (the test
reads the window at each and leaves "ackN"). Prints what it checks; a FAILED
line on a wrong value. Ends the run when done."""

import sys
import threading

from script_checks import expect, send, stage

NODE = 0  # the linkable type of a node


def near(values, wanted):
    return len(values) == len(wanted) and all(abs(a - b) < 1e-4 for a, b in zip(values, wanted))


send(146, 0)
a = send(0, 0, -1, sys.argv[1], 1.0)
b = send(0, 0, -1, sys.argv[1], 1.0)
expect('boxes', (a, b), a >= 0 and b >= 0)

link = send(351, a, b, '', NODE, NODE, 0.0)
expect('link', link, isinstance(link, int) and link >= 0)
expect('source', send(350, link, 10), send(350, link, 10) == (a, NODE))
expect('destination', send(350, link, 11), send(350, link, 11) == (b, NODE))
expect('no link has no source', send(350, 98765, 10), send(350, 98765, 10) == (-1, -1))
expect('enabled', send(350, link, 12), send(350, link, 12) is True)
expect('unused selector', send(350, link, 3), send(350, link, 3) is None)

send(349, link, 4, '', 0.5, 0.25, 0.125)
expect('offset', send(350, link, 4), near(send(350, link, 4), [0.5, 0.25, 0.125]))
send(349, link, 4, '', 0.0, 0.0, 0.0)
expect('operator of no link', send(350, 98765, 9), near(send(350, 98765, 9), [0, 0, 0, 1]))



def steps():
    # Only the runs asked for below move B: this thread may get in before the
    # render loop's first frame, whose per-frame run would move it at once.
    send(349, link, 12, '', 0.0)
    send(6, a, 0, '', -1.0)  # hide A: the window shows B only
    send(2, a, 0, '', 0.0, 1.82, 4.0)
    if not stage(0):
        send(63)
        return
    send(349, link, 13)  # run the link now: B goes where A is
    if not stage(1):
        send(63)
        return
    send(2, a, 0, '', 1.0, 2.0, -3.0)
    send(349, link, 13)  # B follows A's next place too
    expect('B follows A', send(352, 0, b, '', NODE), near(send(352, 0, b, '', NODE), [1.0, 2.0, -3.0]))
    expect('matrix', len(send(352, 6, b, '', NODE)), len(send(352, 6, b, '', NODE)) == 16)
    expect('line', len(send(352, 5, b, '', NODE, 0.0, 1.0)), len(send(352, 5, b, '', NODE, 0.0, 1.0)) == 6)
    expect('position of nothing', send(352, 0, 98765, '', NODE), send(352, 0, 98765, '', NODE) == [0.0, 0.0, 0.0])

    send(349, link, 6)  # remove the link
    send(102, 0, 0, '', 4.0, 5.0, 6.0, 0.0)
    send(371, b, 0, '', NODE, 0.0)
    expect('B placed by 371', send(352, 0, b, '', NODE), near(send(352, 0, b, '', NODE), [4.0, 5.0, 6.0]))
    send(2, a, 0, '', -1.0, -1.0, -1.0)
    send(349, link, 13)  # the link is gone: nothing moves B
    expect('B stays', send(352, 0, b, '', NODE), near(send(352, 0, b, '', NODE), [4.0, 5.0, 6.0]))
    expect('removed link', send(350, link, 10), send(350, link, 10) == (-1, -1))

    merged = send(308, a, b, '', NODE, NODE, 0.0, 0.0)
    expect('merged linkable', merged, isinstance(merged, int) and merged >= 0)
    expect('other kind', send(308, a, b, '', NODE, NODE, 0.0, 9.0), send(308, a, b, '', NODE, NODE, 0.0, 9.0) is None)
    send(63)


threading.Thread(target=steps).start()
