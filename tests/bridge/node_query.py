"""Command 99 on the box model (the argument): its place, bounds, children
and parents under a group, node mask, descriptions and file name, the
selectors that answer 0, and zeros for a removed node. Prints what it
checks; a FAILED line on a wrong value. Ends the run when done."""

import sys

from script_checks import expect, near, send



send(146, 0)
box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', box, isinstance(box, int) and box >= 0)
send(2, box, 0, '', 1.0, 2.0, 3.0)
expect('translation', send(99, 0, box), near(send(99, 0, box), [1.0, 2.0, 3.0]))
bounds = send(99, 7, box)
expect('bounds', bounds, near(bounds, [1.0, 1.0, 1.0, 1.0, 2.0, 3.0]))  # size, then centre
expect('file name', send(99, 28, box), send(99, 28, box).endswith('box.osgt'))
expect('description list', send(99, 111, box), send(99, 111, box) == [])
expect('first description', send(99, 112, box), send(99, 112, box) == '')
expect('description map', send(99, 113, box), send(99, 113, box) == {})
expect('no such property', send(99, 122, box, 'no_such_property'), send(99, 122, box, 'no_such_property') is None)
for selector in (-1, 20, 500, -3):
    expect('selector %d' % selector, send(99, selector, box), send(99, selector, box) == 0)

group = send(166, 0, -1)
expect('group', group, isinstance(group, int) and group >= 0)
send(291, box, group, '', 0.0, 0.0, 0.0, 0.0)
expect('children', send(99, 12, group), send(99, 12, group) == [box])
expect('parents', send(99, 13, box), send(99, 13, box) == [group])
expect('has the child', send(99, 57, group, '', box), send(99, 57, group, '', box) is True)

send(367, box, -2147483647)  # 0x80000001
expect('node mask', send(99, 85, box), send(99, 85, box) == 2147483649)

# The matrix fills all 16 floats; a removed node's translation then gives
# zeros, not the matrix's first row.
matrix = send(99, 6, box)
expect('matrix', matrix, near(matrix[:3], [1.0, 0.0, 0.0]) and near(matrix[12:], [1.0, 2.0, 3.0, 1.0]))
send(145, box, 0)
expect('translation of a removed node', send(99, 0, box), send(99, 0, box) == [0.0] * 3)
expect('children of a removed node', send(99, 12, box), send(99, 12, box) == [])
send(63)
