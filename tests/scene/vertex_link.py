"""An on-the-fly vertex driven by a link. The script builds a triangle in the
world (34, 36, 35), asks for the linkable of its third vertex (308 with
selector 1, twice: the same id), links a group node to it (351) and moves the
node (2): each run of the link (349 selector 13) takes the vertex to the
node's place, which command 99 (selector 73) reads back. It prints what it
checks, a FAILED line on a wrong value, 'vertex done' at the end, and quits."""

from script_checks import expect, near, out, send

GL_TRIANGLES = 4
NODE, VERTEX = 0, 7

go = send(146, 0)
expect('go', go, go is True)
send(34, GL_TRIANGLES, 0, '')
for x, y in ((0.0, 0.0), (1.0, 0.0), (0.0, 1.0)):
    send(36, 0, 0, '', x, y, 0.0)
triangle = send(35, 0, -1)
expect('triangle', triangle, isinstance(triangle, int) and triangle >= 0)

vertex = send(308, triangle, 2, '', 0.0, 0.0, 0.0, 1.0)
expect('308/1', vertex, isinstance(vertex, int) and vertex >= 0)
again = send(308, triangle, 2, '', 0.0, 0.0, 0.0, 1.0)
expect('308/1 again', again, again == vertex)
expect('no such vertex', send(308, triangle, 9, '', 0.0, 0.0, 0.0, 1.0),
       send(308, triangle, 9, '', 0.0, 0.0, 0.0, 1.0) == -1)
expect('no such node', send(308, 98765, 0, '', 0.0, 0.0, 0.0, 1.0),
       send(308, 98765, 0, '', 0.0, 0.0, 0.0, 1.0) == -1)

leader = send(166, 0, -1)
link = send(351, leader, vertex, '', float(NODE), float(VERTEX), 0.0)
expect('link', link, isinstance(link, int) and link >= 0)
for place in ((0.5, 2.0, -3.0), (-1.0, 0.25, 4.0)):
    send(2, leader, 0, '', place[0], place[1], place[2])
    send(349, link, 13)
    expect('vertex follows', send(99, 73, triangle, '', 2.0), near(send(99, 73, triangle, '', 2.0), list(place)))
# The other vertices stay where they were built.
expect('first vertex', send(99, 73, triangle, '', 0.0), near(send(99, 73, triangle, '', 0.0), [0.0, 0.0, 0.0]))
out('vertex done')
send(63)
