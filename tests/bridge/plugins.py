"""Sensor, image-generator, custom-node and renderer commands with the test
plug-ins in the run's plug-ins folder, and physics commands without a
physics engine on the box model of the argument. Prints what it checks; a FAILED line
on a wrong value. Ends the run when done."""

import sys

from script_checks import expect, send

send(146, 0)
sensor = send(27, 0, 0, 'test_sensor.dll')
expect('sensor', sensor, sensor >= 0)
expect('reset', send(88, sensor), send(88, sensor) is None)
send(89, sensor, 0, 'hello', 2.5, 1.0, 2.0, 3.0)

send(165, 0, 0, 'test_imagegen.dll')
generator = send(163, 3, 0, 'go', 0.5, 0.25, 0.125, 1.0)
expect('image generator', generator, isinstance(generator, int) and generator >= 0)
send(164, generator, 9, 'again', 1.0)
data = send(176, generator)
expect('image generator data', data, isinstance(data, list) and (len(data) == 0 or data[1:2] == [9.0]))
expect('no image generator', send(176, 98765), send(176, 98765) == [])
expect('no custom node', send(171, 98765), send(171, 98765) == [])
expect('custom node command', send(170, 98765, 1, 'x', 1.0), send(170, 98765, 1, 'x', 1.0) is None)
expect('renderer of no scene', send(28, 98765, 0, 'test_sensor.dll'), send(28, 98765, 0, 'test_sensor.dll') == -1)
expect('no extension object', send(375, 98765), send(375, 98765) is False)
expect('no extension sensor', send(378, 98765), send(378, 98765) is False)

box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', box, box >= 0)
for label, command, values in [('force', 220, (1.0, 2.0, 3.0, 4.0)), ('torque', 222, (1.0, 0.0, 0.0, 1.0)),
                               ('angular velocity', 223, (0.0, 1.0, 0.0)), ('velocity', 320, (0.0, 0.0, 1.0)),
                               ('shape position', 237, (1.0, 2.0, 3.0)), ('shape rotation', 238, (0, 0, 0, 1.0)),
                               ('shape material', 288, (1.0, 0.5))]:
    result = send(command, box, 0, '', *values)
    expect(label + ' without an engine', result, result is None)
expect('force at a position, no queued position', send(236, box, 0, '', 1.0), send(236, box, 0, '', 1.0) is None)
send(325, 0, 0, '', 1.0, 2.0, 3.0)
expect('force at a queued position', send(236, box, 0, '', 1.0), send(236, box, 0, '', 1.0) is None)
# 236 took the queued record: a command that needs one finds the queue empty.
expect('queue after 236', send(384, 0, -1, 'bytes', 1.0), send(384, 0, -1, 'bytes', 1.0) is None)
for label, command, param2 in [('sphere', 271, 0), ('capsule', 216, 0), ('plane', 215, 0), ('mesh', 272, box)]:
    shape = send(command, box, param2, '', 1.0, 1.0)
    expect(label + ' without an engine', shape, shape == -1)
copied = send(140, box, box)
expect('copy without an engine', copied, copied == [])
expect('contact without an engine', send(273, box, box), send(273, box, box) == 0)
hit = send(273, box, box, '', 1.0)
expect('contact record without an engine', (hit.valid, hit.node.id), (hit.valid, hit.node.id) == (False, -1))
expect('gravity without an engine', send(280, 0), send(280, 0) == [0.0, 0.0, 0.0])
expect('engine enabled without an engine', send(280, 3), send(280, 3) is False)
expect('joint position without an engine', send(357, 0, 1), send(357, 0, 1) == [0.0, 0.0, 0.0])
expect('joint enabled without an engine', send(357, 0, 0), send(357, 0, 0) is False)
send(63)
