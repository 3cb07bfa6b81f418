"""Sensor, image-generator, custom-node, renderer and extension commands with
the test plug-ins in the run's plug-ins folder, and physics commands without
a physics engine on the box model of the argument. Prints what it checks; a FAILED line
on a wrong value. Ends the run when done."""

import sys

import ext_token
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
expect('no modifier library', send(161, 0, 0, 'missing.dll'), send(161, 0, 0, 'missing.dll') == -1)
expect('no modifier', send(132, 98765), send(132, 98765) == [])
for label, command in [('modifier parameters', 159), ('modifier command', 19), ('modified node', 162),
                       ('modified scene', 278), ('modified texture', 158)]:
    expect(label + ' of no modifier', send(command, 98765, 0, 'x', 1.0), send(command, 98765, 0, 'x', 1.0) is None)
expect('custom node command', send(170, 98765, 1, 'x', 1.0), send(170, 98765, 1, 'x', 1.0) is None)
expect('renderer of no scene', send(28, 98765, 0, 'test_sensor.dll'), send(28, 98765, 0, 'test_sensor.dll') == -1)
expect('no extension object', send(375, 98765), send(375, 98765) is False)
expect('no extension sensor', send(378, 98765), send(378, 98765) is False)

box = send(0, 0, -1, sys.argv[1], 1.0)
expect('box', box, box >= 0)

# The test extension: its command and createObject leave an ext_token.Token
# for the message "token".
send(325, 0, 0, 'options')
extension = send(341, 0, 0, 'test_ext.dll')
expect('extension', extension, extension >= 0)
expect('extension name', send(204, 9, extension), send(204, 9, extension) == 'Test extension')
expect('extension library', send(204, 28, extension), send(204, 28, extension) == 'test_ext.dll')
expect('no extension library', repr(send(204, 28, 98765)), send(204, 28, 98765) == '')
expect('other extension query', send(204, 5, extension), send(204, 5, extension) is None)
token = send(178, extension, 0, 'token')
# The script's variable and getrefcount's argument: the command kept no reference.
expect('token of the command', type(token).__name__, isinstance(token, ext_token.Token) and sys.getrefcount(token) == 2)
del token
expect('token released with the script\'s reference', ext_token.released[0], ext_token.released[0] == 1)
expect('plain command', send(178, extension, 0, 'plain'), send(178, extension, 0, 'plain') is None)
made = send(373, extension, 0, 'token')
expect('object whose token went', made, isinstance(made, int) and made >= 0 and ext_token.released[0] == 2)
expect('object command', send(374, made, 0, 'token'), send(374, made, 0, 'token') is None)
expect('node without queued data', send(179, extension, 0, '', -1.0), send(179, extension, 0, '', -1.0) == -1)
send(325, 0, 0, 'node')
extension_node = send(179, extension, 0, '', -1.0)
expect('extension node', extension_node, extension_node >= 0)
expect('node command', send(180, extension_node), send(180, extension_node) is None)
texture = send(181, extension)
expect('extension texture', texture, texture >= 0)
expect('texture command', send(182, texture), send(182, texture) is None)
for label, command, x in [('node', 183, 0.0), ('texture', 184, 0.0), ('linkable', 382, 0.0)]:
    target = {183: box, 184: texture, 382: box}[command]
    expect(label + ' modifier without queued data', send(command, extension, target, '', x),
           send(command, extension, target, '', x) is None)
    send(325, 0, 0, label)
    result = send(command, extension, target, '', x)
    expect(label + ' modifier', result, result is None)
extension_sensor = send(205, extension, -1)
expect('extension sensor', extension_sensor, extension_sensor >= 0)
expect('sensor command', send(206, extension_sensor), send(206, extension_sensor) is None)
expect('sensor reset', send(207, extension_sensor), send(207, extension_sensor) is None)
for selector, x, wanted in [(28, 0.0, 'Test extension sensor'), (90, 0.0, 3), (91, 0.0, 0), (92, 1.0, 0)]:
    expect('sensor query %d' % selector, send(208, selector, extension_sensor, '', x),
           send(208, selector, extension_sensor, '', x) == wanted)
sensor_data = send(208, 0, extension_sensor)
expect('sensor data', len(sensor_data), isinstance(sensor_data, list) and len(sensor_data) == 7)
expect('no sensor data', send(208, 0, 98765), send(208, 0, 98765) == [])
expect('no sensor group', send(404, extension_sensor), send(404, extension_sensor) == -1)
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
expect('engine command, no queued data', send(226, 0), send(226, 0) is None)
send(325, 0, 0, 'data')
result = send(226, 0)
expect('engine command without an engine', result, result is None)
# 226 took the queued record.
expect('queue after 226', send(179, extension, 0, '', -1.0), send(179, extension, 0, '', -1.0) == -1)
expect('custom shape without an engine', send(227, box), send(227, box) == -1)
expect('joint command without an engine', send(356, 0), send(356, 0) is None)
send(63)
