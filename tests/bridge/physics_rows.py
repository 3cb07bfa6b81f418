"""Shape, gravity, contact and joint commands over the test physics engine
that quvcore.cfg names, on three boxes of the model given as the first
argument: A and B side by side, C far off. Prints what it checks; a FAILED
line on a wrong value. Ends the run when done."""

import sys

from script_checks import expect, send


def check(label, value, wanted):
    expect(label, value, value == wanted)


def box(x):
    node = send(0, 0, -1, sys.argv[1], 1.0)
    send(2, node, 0, '', x, 5.0, 0.0)
    return node


send(146, 0)
a, b, c = box(0.0), box(0.5), box(50.0)

# Shapes load the engine; each body's shapes count from 0.
check('sphere', send(271, a, 0, '', 0.5), 0)
check('capsule', send(216, a, 0, '', 0.5, 2.0), 1)
check('plane', send(215, b, 0, '', 0.0, 1.0, 0.0, 0.0), 0)
check('mesh of A on B', send(272, b, a), 1)
check('copy of A', send(140, c, a), [0, 1])
check('copy of a body-less node', send(140, c, 98765), [])
send(141, c, 0, 'body.phys')
send(219, c)

# Gravity; then none, so that the bodies stay where the script put them.
send(240, 0, 0, '', 1.0, -2.5, 3.0)
check('gravity', send(280, 0), [1.0, -2.5, 3.0])
send(240, 0, 0, '', 0.0, 0.0, 0.0)

check('A touches B', send(273, a, b), 1)
check('A misses C', send(273, a, c), 0)
hit = send(273, a, b, '', 1.0)
check('contact of A and B', (hit.valid, hit.node.id == b), (True, True))
hit = send(273, a, c, '', 1.0)
check('contact of A and C', (hit.valid, hit.node.id), (False, -1))

joint = send(300, a, b, '', 1.0)
expect('joint', joint, joint >= 0)
send(355, joint, 0, '', 0.0)
check('enabled', send(357, joint, 0), False)
send(355, joint, 2, '', 1.0, 2.0, 3.0, 0.0)
check('position', send(357, joint, 1), [1.0, 2.0, 3.0])
send(355, joint, 3, '', 1.0)
check('collide', send(357, joint, 2), True)
send(355, joint, 4, '', 0.0, 0.0, 1.0, 1.9)
check('axis', send(357, joint, 3, '', 1.0), [0.0, 0.0, 1.0])
send(355, joint, 5, '', 1.0, -1.5, 1.5)
check('limits', send(357, joint, 4, '', 1.0), [-1.5, 1.5])
send(355, joint, 7, '', 2.9, 3.5, 4.5, 0.0)
check('break mode', send(357, joint, 5), 2)
check('break threshold', send(357, joint, 6), 3.5)
check('accumulated threshold', send(357, joint, 7), 4.5)
check('accumulated damage', send(357, joint, 8), 0.5)
send(355, joint, 8, '', 0.0, 1.0, 2.25)
check('axis parameter', send(357, joint, 9), 2.25)
check('nodes', (send(357, joint, 10), send(357, joint, 11)), (a, b))
check('other getter', send(357, joint, 12), None)
check('other setter', send(355, joint, 9), None)
send(355, joint, 6)
send(355, joint, 1)
# The removed joint's getters write nothing: zeros, not the values above.
check('position of the removed joint', send(357, joint, 1), [0.0, 0.0, 0.0])
check('axis of the removed joint', send(357, joint, 3), [0.0, 0.0, 0.0])
check('node of the removed joint', send(357, joint, 10), -1)
send(63)
