"""Model files that their format's reader would crash on (a PLY header
without elements) or never return from (an .osgt string left open) are
refused: AddChild (0) gives -1 at once and the script goes on; a valid model
beside them loads. A wrong answer prints a FAILED line."""

from script_checks import expect, send

for name in ('bare.ply', 'open.osgt', 'far.obj'):
    node = send(0, 0, -1, name, 0.0)
    expect(name, node, node == -1)
node = send(0, 0, -1, 'tri.obj', 0.0)
expect('tri.obj', node, node >= 0)
send(63)
