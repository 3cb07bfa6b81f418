"""The texture, shader, effect, animation, avatar, particle, media and sound
commands through the recording facade of quvrun_rec (recorded_rows.py): a
FAILED line for each row that differs, then "rows N failed M", and the run
ends."""

import sys
import threading

import _quvrec
from recorded_rows import fill_registers, fl, rec, report, row
from script_checks import out, send

NAN = float('nan')

PENDING = fill_registers()
MATRIX4 = PENDING[:12] + [2.75, 3.5, 4.25, -1.5]
MATRIX3 = [0.5, 0.25, 0.125, 5.0, 6.0, 7.0, 2.75, 3.5, 4.25] + [0.0] * 7

# ---- Textures ----
row(rec(20), ["AddTexture(b'part', 5, 7)"], 3, {'AddTexture': 3})
row(rec(20, q=1.0), ['Tex_Copy(5, 7)'], 4, {'Tex_Copy': 4})
row(rec(148), ['AddTextureQuad(5, 7, 2.75, 3.5)'], 6, {'AddTextureQuad': 6})
row(rec(155, param2=1), ["Tex_Save(5, 2, b'part', 3)"], True, {'Tex_Save': True})
row(rec(155, param2=1), ["Tex_Save(5, 2, b'part', 3)"], False)
row(rec(155, param2=3), [])
row(rec(173), ["Tex_LoadFile(5, b'part', 7, 2, 3)"], True, {'Tex_LoadFile': True})
row(rec(191), ['Tex_SetWrap(5, 7, 2, 3)'])
row(rec(192), ['Tex_SetFilter(5, 7, 2, 3)'])
row(rec(296), ['AddRenderTexture(5, 7, 2, 3, 4)'], 8, {'AddRenderTexture': 8})
row(rec(381), ['AddBlankTexture(5, 7, 2, 3, 4)'], 9, {'AddBlankTexture': 9})
row(rec(336), ['Tex_Remove(5, 7)'])
row(rec(337), ['Tex_SetCompression(5, 7, 2)'])
row(rec(342), ['Tex_SetAnisotropy(5, 2.75, 7)'])
row(rec(366), ['Tex_SetBorderColor(5, 7, 2.75, 3.5, 4.25, -1.5)'])
row(rec(389, message=b'a\x00b'), ["Tex_SetImageData(5, 7, 2, 3, 4, b'a', 3, -1)"], True, {'Tex_SetImageData': 1})
# 383: exactly 1.0 in q loads into texture param1; 0.0 and NaN make a new one.
row(rec(383, message=b'\x89P\x00G', q=1.0), ["Tex_LoadBuffer(5, b'second', b'\\x89P', 4, 7, 2, 3)"], 1,
    {'Tex_LoadBuffer': True})
row(rec(383, q=1.0), ["Tex_LoadBuffer(5, b'second', b'part', 4, 7, 2, 3)"], 0)
row(rec(383, message=b'\x89P\x00G', q=0.0), ["AddTextureFromBuffer(b'second', 5, b'\\x89P', 4, 7)"], 11,
    {'AddTextureFromBuffer': 11})
row(rec(383, q=NAN), ["AddTextureFromBuffer(b'second', 5, b'part', 4, 7)"], -1)
# 338: texture id param2, kind int(x).
row(rec(338, 1), ['Tex_GetSize(7, 2)'], [64, 32, 1], {'Tex_GetSize': (None, [64, 32, 1])})
row(rec(338, 1), ['Tex_GetSize(7, 2)'], [0, 0, 0])
for selector, member in ((26, 'Tex_GetFilter'), (27, 'Tex_GetWrap'), (119, 'Tex_GetMode')):
    row(rec(338, selector), ['%s(7, 2, 3)' % member], 9, {member: 9})
for selector, member in ((29, 'Tex_GetCompression'), (30, 'Tex_GetType'), (94, 'Tex_GetPixelSize'),
                         (100, 'Tex_GetPixelFormat'), (120, 'Tex_GetAsyncStatus')):
    row(rec(338, selector), ['%s(7, 2)' % member], 9, {member: 9})
row(rec(338, 28), ['Tex_GetFilename(7, 2)'], 'a.png', {'Tex_GetFilename': 'a.png'})
row(rec(338, 28), ['Tex_GetFilename(7, 2)'], '')
row(rec(338, 35), ['Tex_GetAnisotropy(7, 2)'], 4.5, {'Tex_GetAnisotropy': 4.5})
row(rec(338, 115), ['Tex_GetBorderRect(7, 2)'], [1.0, 2.0, 3.0, 4.0],
    {'Tex_GetBorderRect': (None, [1.0, 2.0, 3.0, 4.0])})
row(rec(338, 115, param2=99), ['Tex_GetBorderRect(99, 2)'], [0.0, 0.0, 0.0, 0.0])
row(rec(338, 93), [], None)
row(rec(338, 2), [], 0)
# 361: int(x) selects; texture id param1, kind param2.
row(rec(361, x=0.0), ['Tex_SetAutoScale(5, 7, True, None)'])
row(rec(361, x=0.0, y=0.0), ['Tex_SetAutoScale(5, 7, False, None)'])
row(rec(361, x=2.0), ['Tex_Hint(5, 7, 3)'])
row(rec(361, x=4.0), ['Tex_SetAutoScale(5, 7, True, %s)' % fl(PENDING)])
row(rec(361, x=5.0), ['Tex_Unapply(5, 7, 3)'])
row(rec(361, x=6.0), ['Tex_SetMode(5, 7, 3, 4)'])
row(rec(361, x=7.0), ['Tex_SetPixelFormat(5, 7, 3)'])
row(rec(361, x=8.0), ['Tex_SetBorderRect(5, 7, 0.5, 0.25, 0.125, 2)'])
for selector in (1.0, 3.0, 9.0):
    row(rec(361, x=selector), [])

# ---- Shaders, uniforms and programs ----
row(rec(185), ['AddShader(5)'], 2, {'AddShader': 2})
for selector, member in ((0, 'Shader_LoadVertexFile'), (1, 'Shader_LoadVertexCode'), (2, 'Shader_LoadFragmentFile'),
                         (3, 'Shader_LoadFragmentCode'), (8, 'Shader_LoadGeometryFile'),
                         (9, 'Shader_LoadGeometryCode')):
    row(rec(186, param2=selector), ["%s(5, b'part')" % member], True, {member: True})
row(rec(186, param2=4), ['Shader_Remove(5)'], None, {'Shader_Remove': True})
row(rec(186, param2=5), ['Shader_AddUniform(5, 2)'])
row(rec(186, param2=6), ['Shader_RemoveUniform(5, 2)'])
row(rec(186, param2=7), ["Shader_SetAttribute(5, b'part', 2)"])
row(rec(186, param2=10), ['Shader_Unapply(5)'])
row(rec(186, param2=11), [])
row(rec(187), ["AddUniform(b'part', 5, 7)"], 3, {'AddUniform': 3})
# 188 packs the value by the uniform's data type.
for kind in range(1, 16):
    if kind <= 4:
        value = '[True, True, True, True]'
    elif kind <= 8:
        value = '[2, 3, 4, -1]'
    elif kind <= 13:
        value = fl([2.75, 3.5, 4.25, -1.5] + [0.0] * 12)
    else:
        value = fl(MATRIX3 if kind == 14 else MATRIX4)
    row(rec(188), ['Uniform_GetDataType(5)', 'Uniform_SetValue(5, 7, %s)' % value], None, {'Uniform_GetDataType': kind})
row(rec(188, x=0.0, q=NAN), ['Uniform_GetDataType(5)', 'Uniform_SetValue(5, 7, [False, True, True, True])'], None,
    {'Uniform_GetDataType': 2})
for kind in (0, 16, -1):
    row(rec(188), ['Uniform_GetDataType(5)'], None, {'Uniform_GetDataType': kind})
row(rec(189), ["Node_ApplyShader(5, 7, b'part', 2)"])
row(rec(190), ["Node_ApplyUniform(5, 7, b'part', 2)"])
row(rec(218, param2=0), ['Uniform_Remove(5)'], None, {'Uniform_Remove': True})
row(rec(218, param2=1), ['Uniform_Unapply(5)'])
row(rec(218, param2=2), ["Uniform_SetName(5, b'part')"])
row(rec(218, param2=3), [])
# 265: the stores of selectors 1, 3, 5 feed 2, 4, 6; before any store an empty name and zeros.
row(rec(265, 2), ["Node_SetUniformInt(7, b'', 3, [0, 0, 0, 0], b'part', 2)"])
row(rec(265, 4), ["Node_SetUniformFloat(7, b'', 3, [0, 0, 0, 0], b'part', 2)"])
row(rec(265, 6), ["Node_SetUniformBool(7, b'', 3, [False, False, False, False], b'part', 2)"])
row(rec(265, 1, message='ints'), [])
row(rec(265, 3, message='floats', y=0.5), [])
row(rec(265, 5, message='bools', y=0.0), [])
row(rec(265, 2), ["Node_SetUniformInt(7, b'bools', 3, [2, 3, 4, -1], b'part', 2)"])
row(rec(265, 4), ["Node_SetUniformFloat(7, b'bools', 3, [2.75, 0.5, 4.25, -1.5], b'part', 2)"])
row(rec(265, 6), ["Node_SetUniformBool(7, b'bools', 3, [True, False, True, True], b'part', 2)"])
row(rec(265, 7), ["Node_SetProperty(7, b'part', [2.75, 3.5, 4.25, -1.5], 4)"])
row(rec(265, 8), ["Node_SetProperty(7, b'part', %s, 16)" % fl(MATRIX4)])
row(rec(265, 9), [])
# 368: param2 selects.
row(rec(368, param2=1), ['Uniform_GetName(5)'], 'u', {'Uniform_GetName': 'u'})
row(rec(368, param2=3), ['Uniform_GetArraySize(5)'], 4, {'Uniform_GetArraySize': 4})
row(rec(368, param2=4), ['Uniform_GetDataType(5)'], 12, {'Uniform_GetDataType': 12})
row(rec(368, param2=5), [])
for kind, values in ((3, [True, False, True]), (6, [7, 8, 9]), (10, [0.5, 1.5, 2.5])):
    line = ['Uniform_GetDataType(5)', 'Uniform_GetValue(5, 2)']
    row(rec(368, param2=2), line, None, {'Uniform_GetDataType': kind, 'Uniform_GetValue': 0})
    row(rec(368, param2=2), line, values[0], {'Uniform_GetDataType': kind, 'Uniform_GetValue': (1, values)})
    row(rec(368, param2=2), line, values, {'Uniform_GetDataType': kind, 'Uniform_GetValue': (3, values)})
row(rec(368, param2=2), ['Uniform_GetDataType(5)', 'Uniform_GetValue(5, 2)'], [1.0] * 16,
    {'Uniform_GetDataType': 15, 'Uniform_GetValue': (40, [1.0] * 16)})
row(rec(368, param2=2), ['Uniform_GetDataType(5)'], None, {'Uniform_GetDataType': 16})
row(rec(282), ["AddFragmentProgram(b'part')"], 4, {'AddFragmentProgram': 4})
row(rec(283), ["AddVertexProgram(b'part')"], 5, {'AddVertexProgram': 5})
row(rec(284), ["Node_ApplyVertexProgram(5, 7, b'part', 2)"])
row(rec(285), ["Node_ApplyFragmentProgram(5, 7, b'part', 2)"])
row(rec(286), ['VP_SetParam(5, 7, 2.75, 3.5, 4.25, -1.5)'])
row(rec(287), ['FP_SetParam(5, 7, 2.75, 3.5, 4.25, -1.5)'])

# ---- Node clears (387: int(q) selects; the text of 221 names the uniform or effect) ----
row(rec(387, q=0.0), ["Node_ClearAttribute(5, 7, b'part', 2, 3)"])
for selector, member in ((1.0, 'Node_ClearUniform'), (2.0, 'Node_ClearEffect'), (3.0, 'Node_DisableEffect')):
    row(rec(387, q=selector), ["%s(5, b'second', b'part', 7)" % member])
row(rec(387, q=4.0), ["Node_UnapplyTexture(5, 7, 3, 4, b'part', 2)"])
for selector, member in ((5.0, 'Node_UnapplyShader'), (6.0, 'Node_UnapplyUniform'), (7.0, 'Node_UnapplyEffect'),
                         (8.0, 'Node_UnapplyEffectComposer')):
    row(rec(387, q=selector), ["%s(5, 7, b'part', 2)" % member])
row(rec(387, q=9.0), [])

# ---- Effects and composers (id in param2) ----
for selector, line in ((1, 'Effect_Remove(7)'), (2, 'EffectComposer_Remove(7)'), (3, 'Effect_Unapply(7, 2)'),
                       (4, 'EffectComposer_Unapply(7)'), (5, "Node_ApplyEffect(7, 2, b'part', 3)"),
                       (6, "Node_ApplyEffectComposer(7, 2, b'part', 3)"), (7, 'EffectComposer_AddEffect(7, 2)'),
                       (8, 'EffectComposer_RemoveEffect(7, 2)'),
                       (9, "Effect_SetProperty(7, b'part', [2.75, 3.5, 4.25, -1.5], 4)"),
                       (10, 'Effect_SetEnabled(7, 2)'), (11, 'EffectComposer_ClearEffects(7)'),
                       (12, "Effect_SetTextureProperty(7, b'part', 2, 3)"),
                       (13, "EffectComposer_AddGlobals(7, b'part')"),
                       (14, "Node_GenerateEffects(7, 2, 3, b'part', 4)"),
                       (15, "Effect_SetProperty(7, b'part', %s, 16)" % fl(MATRIX4))):
    row(rec(292, selector), [line])
row(rec(292, 16), [])
row(rec(360, 1), ["AddEffect(b'part')"], 3, {'AddEffect': 3})
row(rec(360, 2), ["AddEffectComposer(b'part')"], 4, {'AddEffectComposer': 4})
row(rec(360, 3), [])
row(rec(388, 1), ["Effect_GetProperty(7, b'part', 16)"], None)
row(rec(388, 1), ["Effect_GetProperty(7, b'part', 16)"], 0.5, {'Effect_GetProperty': (1, [0.5])})
row(rec(388, 1), ["Effect_GetProperty(7, b'part', 16)"], [0.5, 1.5], {'Effect_GetProperty': (2, [0.5, 1.5])})
row(rec(388, 1), ["Effect_GetProperty(7, b'part', 16)"], [2.0] * 16, {'Effect_GetProperty': (99, [2.0] * 16)})
row(rec(388, 2), ['Effect_GetEnabled(7)'], True, {'Effect_GetEnabled': True})
row(rec(388, 3), ['Effect_GetName(7)'], 'glow', {'Effect_GetName': 'glow'})
row(rec(388, 4), ['Effect_GetTypeName(7)'], '')
row(rec(388, 5), ['EffectComposer_GetName(7)'], 'c', {'EffectComposer_GetName': 'c'})
row(rec(388, 6), ['EffectComposer_GetEffectList(7)'], [4, 2], {'EffectComposer_GetEffectList': (None, [4, 2])})
row(rec(388, 6), ['EffectComposer_GetEffectList(7)'], [])
row(rec(388, 7), [])

report()
send(63)
