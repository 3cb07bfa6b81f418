"""Fog, a light and its shadow through the commands. Once the window is
open (command 146) it sets a 90-degree field of view (65), switches the head
light off (297 selector 68, 50), reads 'fx/scene_composer.quvfx' into a composer (360 selector 2) and
puts it on a group (166, 292 selector 6) that holds the models of the run's
folder (command 0, placed with 2): 'quad.osgt', an unlit white quad 50 units
ahead under red linear fog from 0 to 100 (201, 200), saved as 'fog.bmp'
(333 selector 10); then, fog off and the quad moved behind the eye,
'plane.osgt' 5 units ahead and 'cube.osgt' in front of it, right of the view
axis, lit by a directional light (24, 40) along (-1, 0, -1) that casts
shadows (394 selector 1, read back with 395), saved as 'shadow.bmp'. It
prints what each step got, 'state done', and quits; a wrong answer prints a
FAILED line."""

from script_checks import every_few_frames, expect, out, send

GL_LINEAR = 0x2601

go = send(146, 0)
expect('go', go, go is True)
send(65, 0, 0, '', 90.0, 1.0)
send(50, send(297, 68, 0), 0)

composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
expect('composer', composer, composer >= 0)
group = send(166, 0, -1)
send(292, 6, group, '', composer, 0)


def load(name, x, y, z):
    node = send(0, 0, group, name, 0.0)
    expect(name, node, node >= 0)
    send(2, node, 0, '', x, y, z)
    return node


quad = load('quad.osgt', 0.0, 1.82, 50.0)
send(201, 0, 0, '', 1.0, 0.0, 0.0, 1.0)
send(200, 0, GL_LINEAR, '', 0.0, 100.0, 0.01)


def shadow_scene():
    send(200, 0, 0)
    send(2, quad, 0, '', 0.0, 1.82, -200.0)
    load('plane.osgt', 0.0, 1.82, 5.0)
    load('cube.osgt', 1.0, 1.82, 4.0)
    light = send(24, 0, -1, '', 0.0)
    expect('light', light, light >= 0)
    send(40, light, 0, '', 1.0, 0.0, -1.0, 0.0)
    send(394, 1, light, '', 1.0)
    mode = send(395, 1, light)
    expect('395/1', mode, mode == 1)


def finish():
    out('state done')
    send(63)


steps = [
    lambda: send(333, 10, 0, 'fog.bmp'),
    shadow_scene,
    lambda: send(333, 10, 0, 'shadow.bmp'),
    finish,
]
every_few_frames(steps)
