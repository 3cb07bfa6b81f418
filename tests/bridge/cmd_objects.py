"""The object commands through the recording facade of quvrun_rec: each row
sends one record and compares the facade calls it logged (name and arguments
in order) and the value it returned. A row may script the answers of members
first (_quvrec.ret). The model given as the first argument becomes the
node whose linkable rows that resolve linkables pass on. Prints a FAILED
line for each row that differs, then "rows N" and ends the run."""

import sys
import threading

import _quvcore
import _quvrec
from recorded_rows import data, failures, fl, rec, report, row
from script_checks import out, send

IDENTITY = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]

node = send(0, 0, -1, sys.argv[1], 1.0)
NODE = '(%d, 0)' % node
send(221, 0, 0, 'tex_unif')
send(102, 0, 0, '', 0.5, 0.25, 0.125, 2.0)
send(103, 0, 0, '', 5.0, 6.0, 7.0, 8.0)
send(104, 0, 0, '', 9.0, 10.0, 11.0, 12.0)
send(105, 0, 0, '', 13.0, 14.0, 15.0, 16.0)
PENDING = [0.5, 0.25, 0.125, 2.0] + [float(v) for v in range(5, 17)]

# ---- Node textures and render state ----
row(rec(18), ["Node_SetTexture(5, 7, b'part', 2, -1, b'tex_unif', 3, 4)"])
row(rec(42, 3), ["Node_SetStencilFunc(7, [519, 0, -1, 7680, 7680, 7680, -1], b'part', 2)"])
row(rec(42, 1, 255, '', 513.9, 9.5), [])
row(rec(42, 2, 15, '', 7681.0, 7682.0, 7683.0), [])
row(rec(42, 3), ["Node_SetStencilFunc(7, [513, 9, 255, 7681, 7682, 7683, 15], b'part', 2)"])
row(rec(42, 0), [])
row(rec(73), ["Node_SetMode(5, b'part', 7, True, 3, 4)"])
row(rec(73, x=float('nan')), ["Node_SetMode(5, b'part', 7, True, 3, 4)"])
row(rec(73, x=0.0), ["Node_SetMode(5, b'part', 7, False, 3, 4)"])
row(rec(91), ["Node_GetTexture(5, b'part', 7, 2)"],
    lambda r: type(r).__name__ == 'QuvAudio' and r.id == 12, {'Node_GetTexture': (12, 1)})
row(rec(91), ["Node_GetTexture(5, b'part', 7, 2)"],
    lambda r: type(r).__name__ == 'QuvTexture' and r.id == 12, {'Node_GetTexture': (12, 3)})
row(rec(120), ["Node_SetClipPlane(5, 7, 0.5, 0.25, 0.125, 2, 3, b'part', 2)"])
row(rec(149), ["Node_SetScreenGrabTexture(5, 7, 2, b'part', 3)"])
row(rec(234), ["Node_SetBumpMap(5, 7, b'part', 2, 3, 4)"])
row(rec(276, param2=0), ["Node_SetZOffset(5, 2.75, 3.5, b'part', -1)"])
row(rec(276, param2=1), ["Node_SetPolygonMode(5, 2, b'part', -1)"])
row(rec(276, param2=2), ["Node_SetLineWidth(5, 2.75, b'part', -1)"])
row(rec(276, param2=3), ["Node_SetPointSize(5, 2.75, b'part', -1)"])
row(rec(276, param2=4), [])
row(rec(302, 0, 8448, '', 34167.0, 5890.0, 34168.0, 0.25), [])
row(rec(302, 1, 8449, '', 1.0, 2.0, 3.0, 0.5), [])
row(rec(302, 2, 0, '', 768.0, 769.0, 770.0, 0.75), [])
row(rec(302, 3, 0, '', 4.0, 5.0, 6.0, 1.0), [])
row(rec(302, 5), [])
row(rec(302, 4, 5, 'part', 2.75, 3.5, 2.0, 4.0),
    ["Node_SetTextureBlend(5, [8448, 8449, [34167, 5890, 34168], [1, 2, 3], [768, 769, 770], [4, 5, 6], 2, 4, "
     "[0.25, 0.5, 0.75, 1]], b'part', 2, 3)"])
# A director's combiner steps between the main thread's leave the main record alone.
directed = threading.Event()


def director():
    for selector in range(4):
        send(302, selector, 99, '', 11.0, 12.0, 13.0, 0.125)
    send(302, 4, 6, 'dir', 0.0, 0.0, 1.0, 1.0)
    directed.set()


row(rec(302, 0, 8448, '', 34167.0, 5890.0, 34168.0, 0.25), [])
_quvrec.take()
_quvcore._ipcSendEx(2, (director, (), None))
if directed.wait(60):
    lines = _quvrec.take()
    wanted = ["Node_SetTextureBlend(6, [99, 99, [11, 12, 13], [11, 12, 13], [11, 12, 13], [11, 12, 13], 1, 1, "
              "[0.125, 0.125, 0.125, 0.125]], b'dir', 0, 0)"]
    if lines != wanted:
        failures.append('director')
        out('FAILED: the director logged', lines, 'wanted', wanted)
else:
    failures.append('director')
    out('FAILED: the director did not run')
row(rec(302, 1, 8449, '', 1.0, 2.0, 3.0, 0.5), [])
row(rec(302, 2, 0, '', 768.0, 769.0, 770.0, 0.75), [])
row(rec(302, 3, 0, '', 4.0, 5.0, 6.0, 1.0), [])
row(rec(302, 4, 5, 'part', 2.75, 3.5, 2.0, 4.0),
    ["Node_SetTextureBlend(5, [8448, 8449, [34167, 5890, 34168], [1, 2, 3], [768, 769, 770], [4, 5, 6], 2, 4, "
     "[0.25, 0.5, 0.75, 1]], b'part', 2, 3)"])
row(rec(310), ["Node_SetTextureMatrix(5, %s, True, b'part', 7, 3)" % fl(PENDING)])
row(rec(312, z=0.0), ["Node_SetTextureGen(5, [2, %s], b'part', 7, 3)" % fl(IDENTITY)])
row(rec(312), ["Node_SetTextureGen(5, [2, %s], b'part', 7, 3)" % fl(PENDING)])
row(rec(354, param2=0), ["Node_SetDepthFunc(5, 2, b'part', 3)"])
row(rec(354, param2=1), ["Node_SetBlendFunc(5, 2, 3, -1, -1, b'part', 4)"])
row(rec(354, param2=4, x=770.0, y=771.0), [])
row(rec(354, param2=1), ["Node_SetBlendFunc(5, 2, 3, 770, 771, b'part', 4)"])
row(rec(354, param2=2), ["Node_SetCullFace(5, 2, b'part', 3)"])
row(rec(354, param2=3), ["Node_SetAlphaFunc(5, 2, 3.5, b'part', 4)"])
row(rec(354, param2=5), ["Node_SetDepthRange(5, 2.75, 3.5, b'part', 4)"])
row(rec(354, param2=7), ["Node_SetBlendColor(5, 0, 0, 0, 0, b'part', 2)"])
row(rec(354, param2=6, x=0.25, y=0.5, z=0.75, q=1.0), [])
row(rec(354, param2=7), ["Node_SetBlendColor(5, 0.25, 0.5, 0.75, 1, b'part', 2)"])
row(rec(354, param2=8), [])
row(rec(385), ["Node_SetTextureAnisotropy(5, 2.75, b'part', 7, 3)"])
row(rec(401, 1), ["Node_SetTexQuadDisplayMode(7, 2, b'part', 3)"])
row(rec(401, 2), [])

# ---- Lights ----
row(rec(24), ['AddLight(2, 5, 7)'], 42, {'AddLight': 42})
row(rec(40), ['Light_SetPosition(5, 2.75, 3.5, 4.25, -1.5)'])
row(rec(41), ['Light_SetDirection(5, 2.75, 3.5, 4.25)'])
for command, member in [(45, 'SpotExponent'), (46, 'SpotCutoff'), (47, 'ConstantAttenuation'),
                        (48, 'LinearAttenuation'), (49, 'QuadraticAttenuation'), (156, 'Intensity')]:
    row(rec(command), ['Light_Set%s(5, 2.75)' % member])
row(rec(50, x=1.0), ['Light_SetActiveGroup(5)'])
row(rec(50, x=0.999), ['Light_SetEnabled(5, True)'])
row(rec(50, param2=0, x=0.0), ['Light_SetEnabled(5, False)'])
row(rec(394, 1), ['Light_SetShadowMode(7, 2)'])
row(rec(394, 0), [])
row(rec(395, 1), ['Light_GetShadowMode(7)'], 3, {'Light_GetShadowMode': 3})
row(rec(395, 0), [])

# ---- Events and hotspots ----
row(rec(143, message='(1.5, 2.5, 3.5, 4.5, 5.5, 6.5)'), ['Hotspot_Add(5, 7, 2, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5)'])
row(rec(143, message='(1.5, 2.5)'), ['Hotspot_Add(5, 7, 2, 1.5, 2.5, 0, 0, 0, 0)'])
row(rec(144), ['Hotspot_Remove(5)'])
row(rec(329, 0, message='B2_TEST_EVENT'), ["Event_GetID(b'B2_TEST_EVENT')"], 210, {'Event_GetID': 210})
row(rec(329, 1), ['Event_GetRegistered(7)'], 3, {'Event_GetRegistered': 3})
row(rec(329, 3), ['Event_GetName(7)'], 'NAME', {'Event_GetName': 'NAME'})
row(rec(329, 3), ['Event_GetName(7)'])
row(rec(329, 2), [], -1)
row(rec(329, 4, 0), [])

# ---- Links and linkables ----
row(rec(209), ['Link_SetOperator(5, 7, 2.75, 3.5, 4.25, -1.5)'])
row(rec(308, node, 98765, x=0.0, y=0.0, q=0.0), ['Linkable_CreateMerged(%s, None)' % NODE], 4,
    {'Linkable_CreateMerged': 4})
row(rec(308, q=1.0), ['OTF_GetVertexLinkable(5, 7)'], 9, {'OTF_GetVertexLinkable': 9})
row(rec(308, node, 0, q=2.0), ['Linkable_CreateFlagged(%s, 2)' % NODE], -1)
row(rec(308, 98765, node, x=0.0, y=0.0, q=3.0), ['Linkable_CreateBlend(None, %s)' % NODE], -1)
row(rec(308, q=4.0), ["Node_GetTransformLinkable(5, b'part')"], -1)
row(rec(308, node, 0, q=5.0), ["User_SetTracker(3, b'part', %s, 2)" % NODE], -1)
row(rec(308, q=6.0), ["User_GetTracker(5, b'part')"], -1)
row(rec(308, q=7.0), [])
for selector, line in [(0, 'Link_SetMask(5, 2)'), (3, 'Link_RemoveOperator(5, 2)'),
                       (4, 'Link_SetOffset(5, 2.75, 3.5, 4.25)'), (5, 'Link_Reset(5, 2)'), (6, 'Link_Remove(5)'),
                       (7, 'Link_SetSourceFlag(5, 2)'), (8, 'Link_SetDestinationFlag(5, 2)'),
                       (12, 'Link_SetEnabled(5, 2)'), (13, 'Link_UpdateManual(5)'),
                       (14, 'Link_SetSourceMaskOverride(5, 2)')]:
    row(rec(349, param2=selector), [line])
row(rec(349, param2=9), ['Link_AddOperator(5, 2, 3, 4)'], 6, {'Link_AddOperator': 6})
row(rec(349, param2=10, x=float(node), y=0.0), ['Link_SetSource(5, %s)' % NODE])
row(rec(349, param2=11, x=float(node), y=0.0), ['Link_SetDestination(5, %s)' % NODE])
row(rec(349, param2=11, x=-1.0, y=-1.0), ['Link_SetDestination(5, None)'])
row(rec(349, param2=1), [])
row(rec(349, param2=2), [])
for selector, member in [(0, 'GetMask'), (1, 'GetSourceMask'), (2, 'GetDestinationMask'), (7, 'GetSourceFlag'),
                         (8, 'GetDestinationFlag'), (14, 'GetSourceMaskOverride')]:
    row(rec(350, param2=selector), ['Link_%s(5)' % member], 11, {'Link_' + member: 11})
row(rec(350, param2=4), ['Link_GetOffset(5)'], [1.0, 2.0, 3.0], {'Link_GetOffset': (None, [1.0, 2.0, 3.0])})
row(rec(350, param2=4), ['Link_GetOffset(5)'], [0.0, 0.0, 0.0])
row(rec(350, param2=9), ['Link_GetOperator(5, 2)'], [1.0, 2.0, 3.0, 4.0],
    {'Link_GetOperator': (None, [1.0, 2.0, 3.0, 4.0])})
row(rec(350, param2=10), [], (-1, -1))
row(rec(350, param2=12), ['Link_GetEnabled(5)'], True, {'Link_GetEnabled': True})
row(rec(350, param2=3), [])
row(rec(351, node, 98765, x=0.0, y=0.0, z=4.0), ['Link_Create(%s, None, 4)' % NODE], 8, {'Link_Create': 8})
for selector, member, size in [(0, 'GetPosition', 3), (1, 'GetScale', 3), (2, 'GetAxisAngle', 4), (3, 'GetEuler', 3),
                               (4, 'GetQuat', 4), (6, 'GetMatrix', 16)]:
    values = [float(v) for v in range(1, 17)]
    row(rec(352, selector), ['Linkable_%s(7, 2, 3)' % member], values[:size],
        {'Linkable_' + member: (None, values)})
    row(rec(352, selector), ['Linkable_%s(7, 2, 3)' % member], [0.0] * size)
row(rec(352, 5), ['Linkable_GetLine(7, 2, 3, 4.25)'], [float(v) for v in range(1, 7)],
    {'Linkable_GetLine': (None, [float(v) for v in range(1, 17)])})
row(rec(352, 65), ['Linkable_GetSourceMask(7, 2)'], 9, {'Linkable_GetSourceMask': 9})
row(rec(352, 66), ['Linkable_GetDestMask(7, 2)'], 9, {'Linkable_GetDestMask': 9})
row(rec(352, 87), [], (-1, -1))
row(rec(352, 88), ['BlendLinkable_GetBlend(7, 2)'], 0.5, {'BlendLinkable_GetBlend': 0.5})
row(rec(352, 99), ['FlagLinkable_GetFlag(7)'], 2, {'FlagLinkable_GetFlag': 2})
row(rec(352, 7), [])
row(rec(370, param2=1), ['Window_SetStereoOffsetHUD(5, 2.75)'])
row(rec(370, param2=2), ['Window_SetStereoIPDVector(5, [2.75, 3.5, 4.25], -1)'])
row(rec(370, param2=3), ['Window_SetStereoIPDVector(5, None, 0)'])
row(rec(370, param2=4, x=float(node), y=0.0), ['Window_SetViewLinkable(5, %s, 4, -1)' % NODE])
row(rec(370, param2=5), ['Window_SetStereoSwap(5, 2)'])
row(rec(370, param2=6), ['Window_SetScene(5, 2, 3)'])
row(rec(370, param2=7), ['Window_SetDefaultCanvas(5, 2)'])
row(rec(370, param2=8), [])
for selector, line in [(0, 'Linkable_SetPosition(5, 2, 0.5, 0.25, 0.125, 3)'),
                       (1, 'Linkable_SetScale(5, 2, 0.5, 0.25, 0.125, 3)'),
                       (2, 'Linkable_SetAxisAngle(5, 2, 0.5, 0.25, 0.125, 2, 3)'),
                       (3, 'Linkable_SetEuler(5, 2, 0.5, 0.25, 0.125, 3)'),
                       (4, 'Linkable_SetQuat(5, 2, 0.5, 0.25, 0.125, 2, 3)'),
                       (6, 'Linkable_SetMatrix(5, 2, %s, 3)' % fl(PENDING)),
                       (88, 'BlendLinkable_SetBlend(5, 2.75, 3)'), (99, 'FlagLinkable_SetFlag(5, 2)')]:
    row(rec(371, param2=selector), [line])
row(rec(371, param2=87, x=float(node), y=0.0), ['ProxyLinkable_SetLinkable(5, 4, %s)' % NODE])
row(rec(371, param2=5), [])

# ---- Sensors and plug-ins ----
row(rec(27), ["AddSensor(b'part')"], 3, {'AddSensor': 3})
row(rec(28), ["AddRenderer(5, b'part')"], -1)
row(rec(88), ['Sensor_Reset(5)'])
row(rec(89), ["Sensor_Command(5, 2.75, 3.5, 4.25, -1.5, b'part')"])
send(165, 0, 0, 'gen.dll')
row(rec(163), ["AddImageGen(b'gen.dll', 5, b'part', 2.75, 3.5, 4.25, -1.5)"], 4, {'AddImageGen': 4})
row(rec(164), ["ImageGen_Command(5, 7, b'part', 2.75, 3.5, 4.25, -1.5)"])
row(rec(169), ["AddCustomChild(b'', 0, 5, 7, b'part', 2.75, 3.5, 4.25, -1.5)"], -1)
send(168, 4, 0, 'custom.dll')
row(rec(169), ["AddCustomChild(b'custom.dll', 4, 5, 7, b'part', 2.75, 3.5, 4.25, -1.5)"], 9, {'AddCustomChild': 9})
row(rec(170), ["CustomNode_Command(5, 7, b'part', 2.75, 3.5, 4.25, -1.5)"])
row(rec(171), ['CustomNode_GetData(5)'], [1.5, 2.5], {'CustomNode_GetData': ([1.5, 2.5, 3.5], 2)})
row(rec(171), ['CustomNode_GetData(5)'], [], {'CustomNode_GetData': ([1.5], -3)})
row(rec(171), ['CustomNode_GetData(5)'], [])
row(rec(176), ['ImageGen_GetData(5)'], [0.5], {'ImageGen_GetData': ([0.5], 1)})
row(rec(161), ["AddModifier(b'part')"], 2, {'AddModifier': 2})
row(rec(161), ["AddModifier(b'part')"], -1)
row(rec(19), ["Modifier_SetParams(5, 7, b'part', 2.75, 3.5, 4.25, -1.5)", 'Modifier_Command(5)'])
row(rec(159), ["Modifier_SetParams(5, 7, b'part', 2.75, 3.5, 4.25, -1.5)"])
row(rec(158), ['Modifier_ModifyTexture(5, 7, 2)'])
row(rec(158, x=-2.5), ['Modifier_ModifyTexture(5, 7, -2)'])
row(rec(162), ['Modifier_ModifyNode(5, 7)'])
row(rec(278), ['Modifier_ModifyScene(5, 7)'])
row(rec(132), ['Modifier_GetData(5)'], [1.5, 2.5], {'Modifier_GetData': ([1.5, 2.5, 3.5], 2)})
row(rec(132), ['Modifier_GetData(5)'], [], {'Modifier_GetData': ([1.5], -3)})
row(rec(132), ['Modifier_GetData(5)'], [])
row(rec(375), ['Extension_RemoveObject(5)'], False)
row(rec(378), ['Extension_RemoveSensor(5)'], True, {'Extension_RemoveSensor': True})


DATA = data()
QUEUED = (3, 9, 'qu\u00e9s', 0.5, 0.25, 0.125, 1.0)
QDATA = data(9, 'qu\u00e9s', 0.5, 0.25, 0.125, 1.0)


def queued(record, lines, result=None, ret=None, empty=None):
    """The row with an empty queue (nothing logged, the empty answer), after
    one 325 (the queued record's data) and again with the queue emptied."""
    row(record, [], empty)
    send(325, *QUEUED)
    row(record, lines, result, ret)
    row(record, [], empty)


for command, line in [(178, 'Extension_Command(5, %s)'), (180, 'Extension_CommandNode(5, %s)'),
                      (182, 'Extension_CommandTexture(5, %s)'), (206, 'Extension_CommandSensor(5, %s)'),
                      (207, 'Extension_ResetSensor(5, %s)'), (374, 'Extension_CommandObject(5, %s)')]:
    row(rec(command), [line % DATA])
for command, line in [(181, 'AddExtensionTexture(5, %s)'), (373, 'AddExtensionObject(5, %s)'),
                      (404, 'Extension_GetSensorGroupChild(5, %s)')]:
    member = line.split('(')[0]
    row(rec(command), [line % DATA], 8, {member: 8})
    row(rec(command), [line % DATA], -1)
row(rec(178, message='', x=float('nan')), ['Extension_Command(5, %s)' % data(message='', x=float('nan'))])
queued(rec(179), ['AddExtensionNode(5, 7, 2, %s)' % QDATA], 6, {'AddExtensionNode': 6}, -1)
queued(rec(179, x=-1.9), ['AddExtensionNode(5, 7, -1, %s)' % QDATA], -1, None, -1)
queued(rec(183), ['Extension_ModifyNode(5, 7, %s)' % QDATA])
queued(rec(184), ['Extension_ModifyTexture(5, 7, 2, %s)' % QDATA])
queued(rec(382), ['Extension_ModifyLinkable(5, 7, 2, %s)' % QDATA])
queued(rec(341), ["AddExtension(b'part', %s)" % QDATA], 1, {'AddExtension': 1}, -1)
row(rec(204, 9), ['Extension_GetName(7)'], 'Ext', {'Extension_GetName': 'Ext'})
row(rec(204, 9), ['Extension_GetName(7)'], '')
row(rec(204, 28), ['Extension_GetFilename(7)'], 'ext.dll', {'Extension_GetFilename': 'ext.dll'})
row(rec(204, 28), ['Extension_GetFilename(7)'], '')
row(rec(204, 5), [])
row(rec(208, 28), ['Extension_GetSensorName(7)'], 'S', {'Extension_GetSensorName': 'S'})
row(rec(208, 28), ['Extension_GetSensorName(7)'], '')
row(rec(208, 90), ['Extension_GetSensorButtonCount(7)'], 3, {'Extension_GetSensorButtonCount': 3})
row(rec(208, 91), ['Extension_GetSensorButtonState(7)'], 5, {'Extension_GetSensorButtonState': 5})
row(rec(208, 92), ['Extension_GetSensorButtonState(7, 2)'], 1, {'Extension_GetSensorButtonState': 1})
row(rec(208, 92, x=-0.5), ['Extension_GetSensorButtonState(7, 0)'], -1)
row(rec(208, 0), ['Extension_GetSensorData(7)'], [1.5, 2.5], {'Extension_GetSensorData': ([1.5, 2.5, 3.5], 2)})
row(rec(208, 0), ['Extension_GetSensorData(7)'], [])

# ---- Physics ----
row(rec(140), ['Node_CollideCopy(5, 7)'], [0, 1], {'Node_CollideCopy': (None, [0, 1])})
row(rec(141), ["Node_CollideFile(5, b'part')"])
row(rec(215), ['Node_CollidePlane(5, 2.75, 3.5, 4.25, -1.5)'], 2, {'Node_CollidePlane': 2})
row(rec(216), ["Node_CollideCapsule(5, 2.75, 3.5, b'part')"], -1)
row(rec(219), ['Node_CollideNone(5)'])
row(rec(220), ['Node_ApplyForce(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(222), ['Node_ApplyTorque(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(223), ['Node_SetAngularVelocity(5, 2.75, 3.5, 4.25, 7)'])
queued(rec(226, 0), ['Physics_Command(%s)' % QDATA])
queued(rec(226, 1), ['Node_CommandPhysics(7, %s)' % QDATA])
queued(rec(226, 2), ['Node_CommandShape(7, 2, %s)' % QDATA])
queued(rec(226, 3), [])
row(rec(227), ['Node_CollideCustom(5, %s)' % DATA], 3, {'Node_CollideCustom': 3})
row(rec(227), ['Node_CollideCustom(5, %s)' % DATA], -1)
row(rec(236), [])
send(325, 3, 0, '', 0.5, 0.25, 0.125)
row(rec(236), ['Node_ApplyForceAtPosition(5, 2.75, 3.5, 4.25, -1.5, 7, 0.5, 0.25, 0.125, 3)'])
row(rec(236), [])
row(rec(237), ['Node_SetShapePosition(5, 7, 2.75, 3.5, 4.25)'])
row(rec(238), ['Node_SetShapeRotation(5, 7, 2.75, 3.5, 4.25, -1.5)'])
row(rec(240), ['Physics_SetGravity(2.75, 3.5, 4.25)'])
row(rec(270), ["Node_CollideBox(5, 2.75, 3.5, 4.25, b'part')"], 1, {'Node_CollideBox': 1})
row(rec(271), ["Node_CollideSphere(5, 2.75, b'part')"], -1)
row(rec(272), ["Node_CollideMesh(5, 7, b'part')"], -1)
row(rec(273, x=0.0), ['Node_Colliding(5, 7)'], 1, {'Node_Colliding': (True, node)})
row(rec(273, x=0.0), ['Node_Colliding(5, 7)'], 0)
row(rec(273), ['Node_Colliding(5, 7)'], lambda r: r.valid and r.node.id == node, {'Node_Colliding': (True, node)})
row(rec(273, x=float('nan')), ['Node_Colliding(5, 7)'], lambda r: not r.valid and r.node.id == -1)
row(rec(280, 0), ['Physics_GetGravity()'], [0.0, -9.5, 0.0], {'Physics_GetGravity': (None, [0.0, -9.5, 0.0])})
row(rec(280, 0), ['Physics_GetGravity()'], [0.0, 0.0, 0.0])
send(130, 0, 0, '', 0.5, 0.25, 0.125)
row(rec(280, 1, 0), ['Physics_IntersectLine(0.5, 0.25, 0.125, 2.75, 3.5, 4.25)'],
    lambda r: r.valid and r.node.id == node, {'Physics_IntersectLine': (None, node)})
row(rec(280, 1, 0), ['Physics_IntersectLine(0.5, 0.25, 0.125, 2.75, 3.5, 4.25)'],
    lambda r: not r.valid and r.node.id == -1)
row(rec(280, 1, 1), ['Physics_IntersectLineAll(0.5, 0.25, 0.125, 2.75, 3.5, 4.25)'],
    lambda r: [(i.valid, i.node.id) for i in r] == [(True, node), (True, node)],
    {'Physics_IntersectLineAll': (None, [node, node])})
row(rec(280, 2), ['Physics_IntersectNode(7)'], [node], {'Physics_IntersectNode': (None, [node])})
row(rec(280, 3), ['Physics_GetEnabled()'], False)
row(rec(280, 4), [])
row(rec(288), ['Node_SetShapeMaterial(5, 7, 2, 3.5)'])
row(rec(320), ['Node_SetVelocity(5, 2.75, 3.5, 4.25, 7)'])
for selector, line in [(0, 'PhysicsJoint_SetEnabled(5, True)'), (1, 'PhysicsJoint_Remove(5)'),
                       (2, 'PhysicsJoint_SetPosition(5, 2.75, 3.5, 4.25, True)'),
                       (3, 'PhysicsJoint_SetCollide(5, True)'), (4, 'PhysicsJoint_SetAxis(5, -1, 2.75, 3.5, 4.25)'),
                       (5, 'PhysicsJoint_SetAxisLimit(5, 2, 3.5, 4.25)'), (6, 'PhysicsJoint_Reset(5)'),
                       (7, 'PhysicsJoint_SetBreakMode(5, 2, 3.5, 4.25, True)'),
                       (8, 'PhysicsJoint_SetAxisParam(5, 2, 3, 4.25)')]:
    row(rec(355, param2=selector), [line])
row(rec(355, param2=2, q=0.0), ['PhysicsJoint_SetPosition(5, 2.75, 3.5, 4.25, False)'])
row(rec(355, param2=0, x=0.0), ['PhysicsJoint_SetEnabled(5, False)'])
row(rec(355, param2=9), [])
row(rec(356), ['PhysicsJoint_Command(5, %s)' % DATA])
row(rec(357, param2=0), ['PhysicsJoint_GetEnabled(5)'], True, {'PhysicsJoint_GetEnabled': True})
row(rec(357, param2=1), ['PhysicsJoint_GetPosition(5)'], [1.0, 2.0, 3.0],
    {'PhysicsJoint_GetPosition': (None, [1.0, 2.0, 3.0])})
row(rec(357, param2=1), ['PhysicsJoint_GetPosition(5)'], [0.0, 0.0, 0.0])
row(rec(357, param2=2), ['PhysicsJoint_GetCollide(5)'], False)
row(rec(357, param2=3), ['PhysicsJoint_GetAxis(5, 2)'], [0.0, 1.0, 0.0],
    {'PhysicsJoint_GetAxis': (None, [0.0, 1.0, 0.0])})
row(rec(357, param2=3), ['PhysicsJoint_GetAxis(5, 2)'], [0.0, 0.0, 0.0])
row(rec(357, param2=4), ['PhysicsJoint_GetAxisLimit(5, 2)'], [-1.5, 1.5],
    {'PhysicsJoint_GetAxisLimit': (None, -1.5, 1.5)})
row(rec(357, param2=4), ['PhysicsJoint_GetAxisLimit(5, 2)'], [0.0, 0.0])
row(rec(357, param2=5), ['PhysicsJoint_GetBreakMode(5)'], 2, {'PhysicsJoint_GetBreakMode': 2})
for selector, member in [(6, 'GetBreakThresh'), (7, 'GetAccumThresh'), (8, 'GetAccumDamage')]:
    row(rec(357, param2=selector), ['PhysicsJoint_%s(5)' % member], 0.25, {'PhysicsJoint_' + member: 0.25})
row(rec(357, param2=9), ['PhysicsJoint_GetAxisParam(5, 2, 3)'], 0.75, {'PhysicsJoint_GetAxisParam': 0.75})
row(rec(357, param2=10), ['PhysicsJoint_GetNode1(5)'], node, {'PhysicsJoint_GetNode1': node})
row(rec(357, param2=11), ['PhysicsJoint_GetNode2(5)'], -1)
row(rec(357, param2=12), [])

report()
send(63)
