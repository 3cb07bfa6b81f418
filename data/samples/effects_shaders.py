"""Effects and shaders: on the left a quad drawn by a GLSL shader of the
script's own, which multiplies the checker picture by a tint uniform; on
the right a quad drawn through the scene composer by an effect whose
property "paint" gives its colour. Every frame the script changes the
tint and the paint. Prints "ready" once drawn and ends by itself a few
seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/effects_shaders.py
"""

import math
import sys
import threading
import time

import _quvcore

TEXTURE_2D = 1
VERTEX_SHADER, FRAGMENT_SHADER = 1, 3
UNIFORM_INT, UNIFORM_VEC4 = 5, 12

VERTEX = """varying vec2 uv;
void main()
{
    uv = gl_MultiTexCoord0.xy * 4.0;
    gl_Position = ftransform();
}
"""

FRAGMENT = """uniform sampler2D picture;
uniform vec4 tint;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(picture, uv) * tint;
}
"""

# An effect in the block language: its FinalColor block paints the surface.
EFFECT = """Effect {
    Float paint { value 1 0 1 1 }
    Shader {
BEGIN FinalColor
gl_FragColor = vec4(paint.rgb, 1.0);
END
    }
}
"""


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window

left = send(148, 0, -1, '', 2.5, 2.5)               # a white quad, 2.5 units a side
send(2, left, 0, '', -1.5, 1.8, 6.0)                # left of the middle, 6 ahead
right = send(148, 0, -1, '', 2.5, 2.5)              # a second quad
send(2, right, 0, '', 1.5, 1.8, 6.0)                # right of the middle

picture = send(20, TEXTURE_2D, 0, 'checker.png')    # load a picture as a 2D texture
for axis in (0, 1):
    send(191, picture, axis, '', float(0x2901))     # repeat it (GL_REPEAT) along s and t

shader = send(185, 0)                               # a new shader
send(186, shader, VERTEX_SHADER, VERTEX)            # its vertex stage from text
send(186, shader, FRAGMENT_SHADER, FRAGMENT)        # its fragment stage from text
tint = send(187, UNIFORM_VEC4, 1, 'tint')           # a vec4 uniform named tint
sampler = send(187, UNIFORM_INT, 1, 'picture')      # the sampler uniform: texture unit 0
send(188, sampler, 0, '', 0.0)                      # its value
send(186, shader, 5, '', float(tint))               # the shader carries the tint
send(189, left, shader, '')                         # apply the shader to the left quad
send(190, left, sampler, '')                        # and the sampler uniform
send(18, left, picture, '', 0.0, 0.0, 0.0, -1.0)    # and the picture on unit 0

composer = send(360, 2, 0, 'fx/scene_composer.quvfx')   # read the scene composer
effect = send(360, 1, 0, EFFECT)                    # an effect from the text above
send(292, 6, right, '', float(composer))            # the right quad draws through the composer
send(292, 5, right, '', float(effect))              # with the effect


def animate(event):
    t = time.time()
    send(188, tint, 0, '', 0.6 + 0.4 * math.sin(t * 3.0), 0.8, 1.0, 1.0)      # new tint
    send(292, 9, effect, 'paint', 1.0, 0.5 + 0.5 * math.sin(t * 2.0), 0.2, 1.0)  # new paint


_quvcore._ipcSendEx(1, (13, animate, 1, 0, 0))      # call animate every frame (UPDATE_EVENT)


def finish():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    time.sleep(3.0)
    send(63)                                        # quit


threading.Thread(target=finish).start()
