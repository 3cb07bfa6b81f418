"""The texture, shader, effect, animation, avatar, particle, media and sound
commands through the recording facade of quvrun_rec (recorded_rows.py): a
FAILED line for each row that differs, then "rows N failed M", and the run
ends."""

import sys
import threading

import _quvrec
from recorded_rows import data, fill_registers, fl, rec, report, row
from script_checks import out, send

NAN = float('nan')

PENDING = fill_registers()
node = send(0, 0, -1, sys.argv[1], 1.0)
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

# ---- Animation paths and control points (path or point id in param1) ----
row(rec(93, param2=1), ['Path_SetTime(5, 2.75)'])
row(rec(93, param2=2), ['Path_ClearControlPoints(5, True)'])
row(rec(93, param2=2, x=0.0), ['Path_ClearControlPoints(5, False)'])
row(rec(93, param2=3), ['Path_RemoveControlPoint(5, 2, True)'])
row(rec(93, param2=4), ["Path_AddEvent(5, b'part', 2, 3.5)"])
row(rec(93, param2=5), ['Path_ClearEvents(5)'])
row(rec(93, param2=6), ["Path_RemoveEvent(5, b'part')"])
row(rec(93, param2=7), [])
for selector, member, answer in ((1, 'Path_GetDuration', 1.5), (2, 'Path_GetTime', 0.25), (3, 'Path_GetSpeed', 2.0),
                                 (14, 'Path_GetDistance', 9.5)):
    row(rec(94, param2=selector), ['%s(5)' % member], answer, {member: answer})
for selector, member in ((4, 'Path_GetLoopMode'), (5, 'Path_GetAutoRotate'), (7, 'Path_GetControlPointCount'),
                         (12, 'Path_GetPaused')):
    row(rec(94, param2=selector), ['%s(5)' % member], 3, {member: 3})
for selector, member in ((6, 'Path_GetInterpolationMode'), (8, 'Path_GetControlPoint'),
                         (11, 'Path_GetConstantSpeedMode')):
    row(rec(94, param2=selector), ['%s(5, 2)' % member], 3, {member: 3})
for selector, member in ((9, 'Path_GetControlPointTime'), (10, 'Path_GetConstantSpeed'),
                         (17, 'Path_GetDistanceAtControlPoint'), (18, 'Path_GetTimeAtControlPoint')):
    row(rec(94, param2=selector), ['%s(5, 2)' % member], 0.5, {member: 0.5})
for selector, member in ((15, 'Path_GetDistanceAtTime'), (16, 'Path_GetTimeAtDistance')):
    row(rec(94, param2=selector), ['%s(5, 2.75)' % member], 0.5, {member: 0.5})
row(rec(94, param2=13), ['Path_GetMatrixAtTime(5, 2.75)'], [float(v) for v in range(16)],
    {'Path_GetMatrixAtTime': (None, [float(v) for v in range(16)])})
row(rec(94, param2=13, param1=99), ['Path_GetMatrixAtTime(99, 2.75)'], [0.0] * 16)
row(rec(94, param2=0), [], None)
row(rec(94, param2=19), [], None)
row(rec(134), ['Path_Remove(5, True)'])
row(rec(134, param2=0), ['Path_Remove(5, False)'])
row(rec(243), ['AddAnimationPath()'], 2, {'AddAnimationPath': 2})
row(rec(244), ['AddControlPoint()'], 3, {'AddControlPoint': 3})
row(rec(245), ['Path_AddControlPoint(5, 7, 2.75)'])
row(rec(246), ['Path_SetLoopMode(5, 7)'])
row(rec(247), ['Path_SetAutoRotate(5, 7)'])
row(rec(248), ['Path_SetInterpolationMode(5, 7, 2)'])
row(rec(249), ['Path_SetSpeed(5, 2.75)'])
row(rec(250), ['Path_SetPaused(5, 7)'])
row(rec(251), ['Path_ComputeTangents(5, 7)'])
for command, member in ((252, 'ControlPoint_SetData'), (253, 'ControlPoint_SetDataIn'),
                        (254, 'ControlPoint_SetDataOut')):
    row(rec(command), ['%s(5, 7, 2.75, 3.5, 4.25, -1.5)' % member])
row(rec(255), ['ControlPoint_SetInterpolationMode(5, 7, 2)'])
row(rec(263), ['Path_SetConstantSpeed(5, 7, 2, 3.5)'])
row(rec(289), ['Path_Reset(5)'])
row(rec(295), ['ControlPoint_Remove(5)'])

# ---- Node animations (selector param1, node param2, int(q) last) ----
row(rec(256, 3), ["Node_SetAnimationTime(7, 2.75, b'part', -1)"])
row(rec(256, 4), ["Node_SetAnimationFrame(7, 2, b'part', -1)"])
row(rec(256, 5), ["Node_SetAnimationState(7, 2, b'part', -1)"])
row(rec(256, 6), ["Node_SetAnimationLoopMode(7, 2, b'part', -1)"])
row(rec(256, 7), ["Node_SetAnimationSpeed(7, 2.75, b'part', -1)"])
row(rec(256, 2), [])
row(rec(257, 0), ["Node_GetAnimationNames(7, b'part', -1)"], ['walk', 'run'],
    {'Node_GetAnimationNames': (None, ['walk', 'run'])})
row(rec(257, 0), ["Node_GetAnimationNames(7, b'part', -1)"], [])
for selector, member in ((1, 'Node_GetAnimationDuration'), (3, 'Node_GetAnimationTime'),
                         (7, 'Node_GetAnimationSpeed')):
    row(rec(257, selector), ["%s(7, b'part', -1)" % member], 1.25, {member: 1.25})
for selector, member in ((2, 'Node_GetAnimationFrameCount'), (4, 'Node_GetAnimationFrame'),
                         (5, 'Node_GetAnimationState'), (6, 'Node_GetAnimationLoopMode')):
    row(rec(257, selector), ["%s(7, b'part', -1)" % member], 6, {member: 6})
row(rec(257, 8), [], None)

# ---- Avatars, bones and faces ----
row(rec(26), ["AddAvatar(5, 7, b'part', 2)"], 12, {'AddAvatar': 12})
row(rec(82), ['Avatar_SetLOD(5, 2.75)'])
row(rec(83), ['Avatar_SetSpeed(5, 2.75, 7)'])
# 84: before any store q 1 passes 1.0, 0.0 and -1.0 around x, y and z != 0.
row(rec(84, q=1.0), ['Avatar_ExecuteState(5, 7, 1, 2.75, 3.5, True, 0, -1)'])
row(rec(84, q=2.0), [], None)
stored = []


def director_store():
    send(84, 0, 0, '', 0.5, 0.75, 1.25, 0.0)
    stored.append(_quvrec.take())
    send(84, 5, 7, '', 2.0, 3.0, 0.0, 1.0)
    stored.append(_quvrec.take())


_quvrec.take()
director = threading.Thread(target=director_store)
director.start()
director.join()
if stored != [[], ['Avatar_ExecuteState(5, 7, 0.5, 2, 3, False, 0.75, 1.25)']]:
    out('FAILED: the director\'s own 84 store', stored)
row(rec(84, q=1.0), ['Avatar_ExecuteState(5, 7, 1, 2.75, 3.5, True, 0, -1)'])
row(rec(84, x=0.25, y=0.5, z=0.75, q=0.0), [])
row(rec(84, z=0.0, q=1.9), ['Avatar_ExecuteState(5, 7, 0.25, 2.75, 3.5, False, 0.5, 0.75)'])
row(rec(85), ['Avatar_BlendState(5, 7, 2.75, 3.5)'])
row(rec(86), ['Avatar_SetState(5, 7, 2.75)'])
row(rec(95), ['Face_Unlink(5)'])
row(rec(150, q=0.0), ['Avatar_ClearState(5, 7, 2.75)'])
row(rec(150, q=1.0), ['Avatar_ClearCycle(5, 7, 2.75)'])
row(rec(150, q=2.0), ['Avatar_ClearAction(5, 7, 2.75)'])
row(rec(150, q=3.0), ['Avatar_ForceAnimationLoad(5, 7)'], True, {'Avatar_ForceAnimationLoad': True})
row(rec(150, q=3.0), ['Avatar_ForceAnimationLoad(5, 7)'], False)
row(rec(150, q=4.0), [], None)
row(rec(199), ['Avatar_SetUpdateRate(5, 2.75)'])
row(rec(228), ['Bone_SetRotationEuler(5, 2.75, 3.5, 4.25, 7)'])
row(rec(229), ["Avatar_GetBone(5, b'part')"], 4, {'Avatar_GetBone': 4})
row(rec(230), ['Bone_SetLock(5, True, True)'])
row(rec(230, param2=0, x=0.0), ['Bone_SetLock(5, False, False)'])
row(rec(231), ['Bone_SetRotationAxisAngle(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(232), ['Bone_SetRotationQuat(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(233), ['Bone_SetTranslation(5, 2.75, 3.5, 4.25, 7)'])
row(rec(260), ['Bone_SetOffset(5, 2.75, 3.5, 4.25)'])
row(rec(261), ['Bone_SetMatrix(5, %s, 7)' % fl(PENDING)])
for selector, member, n in ((0, 'Bone_GetTranslation', 3), (2, 'Bone_GetAxisAngle', 4), (3, 'Bone_GetEuler', 3),
                            (4, 'Bone_GetQuat', 4), (5, 'Bone_GetLookVector', 6), (6, 'Bone_GetMatrix', 16)):
    values = [float(v) + 1 for v in range(n)]
    row(rec(262, selector), ['%s(7, 2)' % member], values, {member: (None, values)})
    row(rec(262, selector), ['%s(7, 2)' % member], [0.0] * n)
row(rec(262, 12), ['Bone_GetChildren(7)'], [8, 9], {'Bone_GetChildren': (None, [8, 9])})
row(rec(262, 12), ['Bone_GetChildren(7)'], [])
row(rec(262, 13), ['Bone_GetParent(7)'], 3, {'Bone_GetParent': 3})
row(rec(262, 28), ['Bone_GetName(7)'], 'head', {'Bone_GetName': 'head'})
row(rec(262, 64), ['Bone_GetAvatar(7)'], -1)
row(rec(262, 1), [], 0)
row(rec(269), ["AddFace(5, 7, b'part')"], 13, {'AddFace': 13})
row(rec(274), ['Face_SetMorph(5, 7, 2.75)'])
row(rec(277), ['Face_LinkToAvatar(5, 7, 2)'])
row(rec(290), ['Face_ClearMorph(5)'])
row(rec(298), ['Avatar_SetAnimationTime(5, 7, 2.75)'])
row(rec(335), ['Bone_SetLookAt(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(359, param2=0), ['Avatar_SetMeshMorph(5, 2, 3.5)'])
row(rec(359, param2=1), ['Avatar_ClearMorph(5)'])
row(rec(359, param2=2), [])

# ---- Particle systems ----
row(rec(405), ["Node_CommandParticleSystem(5, 7, 2.75, 3.5, 4.25, b'part', -1)"])

# ---- Media files and video textures (media id in param1) ----
row(rec(21), ["AddVideoTex(b'part', 5, 7)"], 3, {'AddVideoTex': 3})
row(rec(23), ["AddAudio(b'part', 5)"], 4, {'AddAudio': 4})
row(rec(51), ['Media_Play(5)'])
row(rec(52), ['Media_Stop(5)'])
row(rec(53), ['Media_Pause(5)'])
row(rec(54), ['Media_SetVolume(5, 2.75)'])
row(rec(55, param2=0), ['Media_SetTime(5, 2.75)'])
row(rec(55, param2=1, x=12.7), ['Media_SetFrame(5, 12)'])
row(rec(55, param2=-3), ['Media_SetFrame(5, 2)'])
row(rec(56), ['Media_SetRate(5, 2.75)'])
row(rec(57), ['Media_SetLoop(5, 7)'])
row(rec(58), ['Media_SetStopTime(5, 2.75)'])
for selector, member, answer in ((0, 'Media_GetTime', 1.5), (33, 'Media_GetDuration', 9.25),
                                 (54, 'Media_GetFrame', 12), (55, 'Media_GetFrameCount', 300),
                                 (78, 'Media_GetState', 2)):
    row(rec(59, selector), ['%s(7)' % member], answer, {member: answer})
row(rec(59, 28), ['Media_GetFilename(7)'], 'a.avi', {'Media_GetFilename': 'a.avi'})
row(rec(59, 28), ['Media_GetFilename(7)'], '')
row(rec(59, 1), [], 0)
row(rec(346), ['Media_Remove(5)'], None, {'Media_Remove': True})
row(rec(362), ['Media_SetBalance(5, 2.75)'])
row(rec(380, param2=1), ['Video_SetLiveUpdate(5, 2)'])
row(rec(380, param2=2), ['Video_UpdateImage(5)'])
row(rec(380, param2=3), [])

# ---- Sounds, 3D sound and mixers ----
# 9: q 0 before any store passes an empty second text; q 1 stores it.
row(rec(9, q=0.0), ["Node_PlaySound(5, b'', b'part', 7)"], 2, {'Node_PlaySound': 2})
row(rec(9, message='head', q=1.0), [], None)
row(rec(9, q=0.5), ["Node_PlaySound(5, b'head', b'part', 7)"], -1)
row(rec(9, q=2.0), [], None)
row(rec(10), ["Media_PlaySound(b'part', 5)"])
row(rec(129), ['Sound3D_Perform(5, 7, 2.75, 3.5, 4.25)'])
row(rec(317), ['Sound3D_Command(5, %s)' % data()])
row(rec(318, 0), ["Engine_LoadSound3D(b'part')"], None, {'Engine_LoadSound3D': True})
row(rec(318, 1), ['Sound3D_CommandEngine(%s)' % data()])
row(rec(318, 2, x=float(node), y=0.0), ['Sound3D_SetListener((%d, 0), 7)' % node])
row(rec(318, 2, x=9999.0, y=0.0), ['Sound3D_SetListener(None, 7)'])
row(rec(318, 3), ['Sound3D_SetListener(None, 0)'])
row(rec(318, 4), ['Sound3D_SetDebug(7)'])
row(rec(318, 5), [])
row(rec(369, param2=1), ['Sound3D_GetTime(5)'], 1.5, {'Sound3D_GetTime': 1.5})
row(rec(369, param2=2), ['Sound3D_GetDuration(5)'], 0.0)
row(rec(369, param2=3), ['Sound3D_GetState(5)'], 2, {'Sound3D_GetState': 2})
row(rec(369, param2=4), ['Sound3D_GetFilename(5)'], 'a.wav', {'Sound3D_GetFilename': 'a.wav'})
row(rec(369, param2=5), [], None)
row(rec(372), ['Sound3D_Remove(5)'])
row(rec(396, 1), ['AddSoundMixer(7, 2)'], 6, {'AddSoundMixer': 6})
row(rec(396, 2), ['SoundMixer_Remove(7)'], None, {'SoundMixer_Remove': True})
row(rec(396, 3), ["SoundMixer_PlaySound(7, b'part', 2)"])
row(rec(396, 4), ['SoundMixer_Stop(7)'])
row(rec(396, 5), ['SoundMixer_SetPaused(7, 2)'])
row(rec(396, 6), ['SoundMixer_SetVolume(7, 2.75)'])
row(rec(396, 7), ['SoundMixer_SetPitch(7, 2.75)'])
row(rec(396, 8), ['SoundMixer_SetFilter(7, [2, 3.5, 4.25])'])
row(rec(396, 9), ['SoundMixer_SetChannelVolume(7, 2, 3.5)'])
row(rec(396, 10), ['SoundMixer_StopLoop(7)'])
row(rec(396, 11), [])
row(rec(397, 5), ['SoundMixer_GetPaused(7)'], 1, {'SoundMixer_GetPaused': 1})
row(rec(397, 6), ['SoundMixer_GetVolume(7)'], 0.5, {'SoundMixer_GetVolume': 0.5})
row(rec(397, 7), ['SoundMixer_GetPitch(7)'], 0.0)
row(rec(397, 8), ['SoundMixer_GetFilter(7)'], (3, 250.0, 0.5), {'SoundMixer_GetFilter': (None, [3, 250.0, 0.5])})
row(rec(397, 8), ['SoundMixer_GetFilter(7)'], (0, 0.0, 0.0))
row(rec(397, 9), ['SoundMixer_GetChannelVolume(7, 2)'], 0.25, {'SoundMixer_GetChannelVolume': 0.25})
row(rec(397, 10), ['SoundMixer_GetChannelMask(7)'], 3, {'SoundMixer_GetChannelMask': 3})
row(rec(397, 11), ['SoundMixer_GetChannelCount(7)'], 2, {'SoundMixer_GetChannelCount': 2})
row(rec(397, 4), [], None)

report()
send(63)
