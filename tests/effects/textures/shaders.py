"""Textures, shaders, uniforms and effects through the commands, on two quads
the test wrote ('quad.osgt', loaded twice by command 0 and placed by 2 in
front of view 0, whose field of view 65 sets to 90 degrees). The 2 x 2
texture 'checker.png' is loaded as a 2D texture (20), read back (338), saved
as 'saved.png' (155 selector 1) and filtered to the nearest texel (192). The
left quad shows it through a shader (185, 186) that multiplies it by the
uniform 'tint' (187, 188), which the shader carries (186 selector 5); the
node gets the shader (189), the sampler uniform (190) and the texture (18).
The right quad draws under the scene composer (360 selector 2, 292 selector
6) an effect (360 selector 1, 292 selector 5) that paints it the colour of
its property 'paint'. The window is saved as 'first.bmp', then, tint and
paint changed (188, 292 selector 9), as 'second.bmp'. It prints what it
checks, a FAILED line on a wrong value, 'shaders done' at the end, and
quits."""

from script_checks import every_few_frames, expect, out, send

VEC4, INT = 12, 5
TEXTURE_2D = 1
GL_NEAREST = 0x2600

VERTEX = """varying vec2 uv;
void main()
{
    uv = gl_MultiTexCoord0.xy;
    gl_Position = ftransform();
}
"""

FRAGMENT = """uniform sampler2D checker;
uniform vec4 tint;
varying vec2 uv;
void main()
{
    gl_FragColor = texture2D(checker, uv) * tint;
}
"""

EFFECT = """Effect {
    Float paint { value 1 0 1 1 }
    Shader {
BEGIN FinalColor
gl_FragColor = vec4(paint.rgb, 1.0);
END
    }
}
"""

go = send(146, 0)
expect('go', go, go is True)
send(65, 0, 0, '', 90.0, 1.0)

texture = send(20, TEXTURE_2D, 0, 'checker.png')
expect('texture', texture, isinstance(texture, int) and texture >= 0)
expect('338/30', send(338, 30, texture), send(338, 30, texture) == TEXTURE_2D)
expect('338/1', send(338, 1, texture), send(338, 1, texture) == [2, 2, 1])
expect('338/28', send(338, 28, texture), send(338, 28, texture).endswith('checker.png'))
expect('155/1', send(155, texture, 1, 'saved.png'), send(155, texture, 1, 'saved.png') is True)
# Each texel flat, so the window shows it unmixed.
for which in (0, 1):
    send(192, texture, which, '', float(GL_NEAREST))


def quad(x):
    node = send(0, 0, -1, 'quad.osgt', 0.0)
    expect('quad', node, isinstance(node, int) and node >= 0)
    send(2, node, 0, '', x, 1.82, 5.0)
    return node


left = quad(-2.1)
right = quad(2.1)

shader = send(185, 0)
expect('shader', shader, isinstance(shader, int) and shader >= 0)
expect('186/1', send(186, shader, 1, VERTEX), send(186, shader, 1, VERTEX) is True)
expect('186/3', send(186, shader, 3, FRAGMENT), send(186, shader, 3, FRAGMENT) is True)
tint = send(187, VEC4, 1, 'tint')
sampler = send(187, INT, 1, 'checker')
expect('uniforms', (tint, sampler), tint >= 0 and sampler >= 0 and tint != sampler)
send(188, tint, 0, '', 0.0, 1.0, 1.0, 1.0)
send(188, sampler, 0, '', 0.0)
send(186, shader, 5, '', float(tint))
send(189, left, shader, '', 0.0)
send(190, left, sampler, '', 0.0)
send(18, left, texture, '', 0.0, 0.0, 0.0, -1.0)

composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
expect('composer', composer, isinstance(composer, int) and composer >= 0)
effect = send(360, 1, 0, EFFECT)
expect('effect', effect, isinstance(effect, int) and effect >= 0)
send(292, 6, right, '', float(composer), 0.0)
send(292, 5, right, '', float(effect), 0.0)


def change():
    send(188, tint, 0, '', 1.0, 1.0, 0.0, 1.0)
    send(292, 9, effect, 'paint', 1.0, 1.0, 0.0, 1.0)


def finish():
    out('shaders done')
    send(63)


steps = [
    lambda: send(333, 10, 0, 'first.bmp'),
    change,
    lambda: send(333, 10, 0, 'second.bmp'),
    finish,
]
every_few_frames(steps)
