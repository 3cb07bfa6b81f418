"""Sensor, image-generator, custom-node and renderer commands with the test
plug-ins in the run's plug-ins folder. Prints what it checks; a FAILED line
on a wrong value. Ends the run when done."""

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
send(63)
