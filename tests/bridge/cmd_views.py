"""The window, view, scene, GUI, node-query and view-query commands through
the recording facade of quvrun_rec (recorded_rows.py): a FAILED line for
each row that differs, then "rows N failed M", and the run ends."""

import quv
from recorded_rows import fill_registers, fl, rec, report, row
from script_checks import send

NAN = float('nan')


def floats(n, start=1.0):
    return [start + i for i in range(n)]


def getter(record, line, member, n):
    """A getter that fills n floats of the result buffer."""
    row(record, [line], floats(n), {member: (None, floats(n))})


def node_is(wanted):
    return lambda r: isinstance(r, quv.QuvNode) and r.id == wanted


send(146, 0)
PENDING = fill_registers()
send(130, 0, 0, '', 1.5, 2.5, 3.5)

# ---- Windows ----
row(rec(13, param2=0), ['Window_SetClearColor(5, 2.75, 3.5, 4.25, -1.5)'])
row(rec(13, param2=1), ['Window_SetClearMask(5, 2, 3)'])
row(rec(13, param2=2), [])
row(rec(31), ['AddWindow(0)'], 4, {'AddWindow': 4})
row(rec(64), ['Window_SetClip(5, 2.75, 3.5, 7)'])
row(rec(65), ['Window_SetFOV(5, 2.75, 3.5)'])
row(rec(71, 0), ['Node_SetRenderToWindowMode(7, 2, True)'])
row(rec(71, 0, y=0.0), ['Node_SetRenderToWindowMode(7, 2, False)'])
row(rec(71, 1), ['Node_AddRenderToWindow(7, 2)'])
row(rec(71, 2, y=NAN), ['Node_SetRenderToRenderNodeMode(7, 2, True)'])
row(rec(71, 3), ['Node_AddRenderToRenderNode(7, 2)'])
row(rec(71, 4), ['Node_SetRenderLimitMode(7, 2)'])
row(rec(71, 5), [])
row(rec(172), ['Window_SetDrawOrder(5, 7)'])
row(rec(175), ['Window_SetVisible(5, 7, 2)'])
row(rec(196), ['Window_SetNearFarRatio(5, 2.75)'])
row(rec(211), ['Window_SetSize(5, 2.75, 3.5, 7)'])
row(rec(212), ['Window_SetPos(5, 2.75, 3.5, 7)'])
row(rec(213), ['Window_SetView(5, 7)'])
getter(rec(217), 'Window_ScreenToWorld(5, 2.75, 3.5, 7, -1)', 'Window_ScreenToWorld', 6)
getter(rec(279), 'Window_WorldToScreen(5, 2.75, 3.5, 4.25, 7, -1)', 'Window_WorldToScreen', 3)
row(rec(294), ['Window_SetViewOffset(5, %s, 7, 2)' % fl(PENDING)])
row(rec(311, param2=0), ['Window_SetFrustum(5, 0.5, 0.25, 0.125, 2, 2.75, 3.5, -1)'])
row(rec(311, param2=1), ['Window_SetOrtho(5, 0.5, 0.25, 0.125, 2, 2.75, 3.5, -1)'])
row(rec(311, param2=2), ['Window_SetProjectionMatrix(5, %s, -1)' % fl(PENDING)])
row(rec(311, param2=3), ['Window_SetCropRect(5, 0.5, 0.25, 0.125, 2, 2)'])
row(rec(311, param2=4), [])
for selector, member, n in ((0, 'Window_GetPos', 2), (1, 'Window_GetSize', 2), (6, 'Window_GetViewMatrix', 16),
                            (53, 'Window_GetProjectionMatrix', 16), (104, 'Window_GetViewOffset', 16),
                            (115, 'Window_GetCropRect', 4)):
    getter(rec(332, selector), '%s(7, 2)' % member, member, n)
getter(rec(332, 10), 'Window_GetClearColor(7)', 'Window_GetClearColor', 4)
row(rec(332, 12), ['Window_GetNodeList(7, 2, True)'], [3, 4], {'Window_GetNodeList': (None, [3, 4])})
row(rec(332, 12, y=0.0), ['Window_GetNodeList(7, 2, False)'], [])
row(rec(332, 18), ['Window_GetVisible(7, 2)'], True, {'Window_GetVisible': 1})
for selector, member in ((20, 'Window_GetVerticalFOV'), (21, 'Window_GetHorizontalFOV'),
                         (22, 'Window_GetAspectRatio'), (23, 'Window_GetNearClip'), (24, 'Window_GetFarClip')):
    row(rec(332, selector), ['%s(7, 2)' % member], 1.25, {member: 1.25})
for selector, member in ((31, 'Window_GetView'), (67, 'Window_GetDrawOrder'), (71, 'Window_GetStereoMode'),
                         (82, 'Window_GetClearMask'), (102, 'Window_GetFusionDistanceMode'),
                         (108, 'Window_GetStereoIPDVectorMultOrder'), (117, 'Window_GetStereoSwap')):
    row(rec(332, selector), ['%s(7)' % member], 9, {member: 9})
for selector, member in ((77, 'Window_GetScene'), (105, 'Window_GetViewOffsetMultOrder')):
    row(rec(332, selector), ['%s(7, 2)' % member], 9, {member: 9})
for selector, member in ((70, 'Window_GetStereoIPD'), (101, 'Window_GetFusionDistance'),
                         (103, 'Window_GetScreenDistance'), (106, 'Window_GetStereoOffsetHUD')):
    row(rec(332, selector), ['%s(7)' % member], 1.25, {member: 1.25})
row(rec(332, 85), ['Window_GetCullMask(7, 2)'], 4294967295, {'Window_GetCullMask': 4294967295})
row(rec(332, 107), ['Window_GetStereoIPDVector(7)'], [1.0, 2.0, 3.0],
    {'Window_GetStereoIPDVector': (1, [1.0, 2.0, 3.0])})
row(rec(332, 107), ['Window_GetStereoIPDVector(7)'], None)
row(rec(332, 109), ['Window_GetAutoAspectRatio(7)'], False)
row(rec(332, 110), ['Window_GetAutoClip(7)'], True, {'Window_GetAutoClip': 1})
row(rec(332, 130), ['Window_GetDefaultCanvas(7)'], node_is(3), {'Window_GetDefaultCanvas': 3})
row(rec(332, 130), ['Window_GetDefaultCanvas(7)'], None)
row(rec(332, 3), [], None)
row(rec(363), ['Window_Remove(5)'], True, {'Window_Remove': 1})
row(rec(392, param2=-1), ['Window_SetCullMask(5, 4294967295, 2, 3)'])

# ---- Views ----
row(rec(30), ['AddView(5)'], 6, {'AddView': 6})
row(rec(78, param2=-1), ['Node_Reset(5)'])
row(rec(78), ['View_Reset(5, 7)'])
row(rec(81), ['View_SetEyeHeight(5, 2.75, True)'])
row(rec(81, param2=0), ['View_SetEyeHeight(5, 2.75, False)'])
row(rec(122), ['View_SetGravity(5, 2.75)'])
row(rec(123), ['View_SetStepSize(5, 2.75)'])
row(rec(124), ['View_SetCollisionBuffer(5, 2.75)'])
row(rec(125), ['View_SetCollision(5, True)'])
row(rec(126), ['View_Move(5, 2.75, 3.5, 4.25, 7)'])
row(rec(133), ['View_SetTranslation(5, 2.75, 3.5, 4.25, 4294967295, 7)'])
for message, number in (('12abc', 12), ('', 0), ('x1', 0), (' -3', -3)):
    row(rec(135, message=message), ['View_SetRotationAxisAngle(5, 2.75, 3.5, 4.25, -1.5, 7, %d)' % number])
    row(rec(157, message=message), ['View_SetRotationQuat(5, 2.75, 3.5, 4.25, -1.5, 7, %d)' % number])
row(rec(136), ['View_SetRotationEuler(5, 2.75, 3.5, 4.25, 7, -1)'])
row(rec(137), ['View_SetVelocity(5, 2.75, 3.5, 4.25, 7)'])
getter(rec(138), 'View_GetVelocity(5, 7)', 'View_GetVelocity', 3)
row(rec(139), ['View_MoveRelative(5, 7)'])
row(rec(142), ['View_SetLookAt(5, 2.75, 3.5, 4.25, -1.5, 7)'])
row(rec(147), ['View_SetScene(5, 7, 2)'])
row(rec(153), ['View_SetMatrix(5, %s, 7, 2)' % fl(PENDING)])
getter(rec(297, 0), 'View_GetTranslation(7)', 'View_GetTranslation', 3)
for selector, member, n in ((2, 'View_GetRotationAxisAngle', 4), (3, 'View_GetRotationEuler', 3),
                            (4, 'View_GetRotationQuat', 4), (6, 'View_GetMatrix', 16)):
    getter(rec(297, selector), '%s(7, 2)' % member, member, n)
row(rec(297, 68), ['View_GetHeadLight(7)'], 8, {'View_GetHeadLight': 8})
row(rec(297, 77), ['View_GetScene(7, 2)'], 8, {'View_GetScene': 8})
row(rec(297, 5), [], None)
row(rec(364), ['View_Remove(5)'], False)

# ---- Scenes, contexts, time ----
row(rec(29), ['AddScene()'], 3, {'AddScene': 3})
row(rec(100), ['Scene_SetMode(5, 7, True, 3, 4)'])
row(rec(100, x=0.0), ['Scene_SetMode(5, 7, False, 3, 4)'])
row(rec(195), ["Node_Hint(5, 2, b'part', 3)"])
row(rec(195, param2=0), ['Scene_Hint(5, 2)'])
row(rec(200), ['Scene_SetFog(5, 7, 2.75, 3.5, 4.25)'])
row(rec(201), ['Scene_SetFogColor(5, 2.75, 3.5, 4.25, -1.5)'])
row(rec(241), ['Scene_SetVisible(5, 7, 2)'])
row(rec(266), ["Frame_SetTimePaused(5, b'part')"])
row(rec(293), ['AddResourceContext()'], 2, {'AddResourceContext': 2})
row(rec(331, 12), ['Scene_GetNodeList(7, 2, True)'], [3, 4], {'Scene_GetNodeList': (None, [3, 4])})
row(rec(331, 12, y=NAN), ['Scene_GetNodeList(7, 2, True)'], [])
row(rec(331, 12, y=0.0), ['Scene_GetNodeList(7, 2, False)'], [])
row(rec(331, 3), [], 0)
row(rec(353, q=1.0), ['Scene_Intersect(5, 1.5, 2.5, 3.5, 2.75, 3.5, 4.25, 1)'],
    lambda r: r.valid is False and r.node.id == -1 and r.point == [0.0, 0.0, 0.0] and r.path == [])
row(rec(353, q=1.0), ['Scene_Intersect(5, 1.5, 2.5, 3.5, 2.75, 3.5, 4.25, 1)'],
    lambda r: r.valid is True and r.node.id == 3, {'Scene_Intersect': (1, [3, 4])})
row(rec(353, q=0.0), ['Scene_Intersect(5, 1.5, 2.5, 3.5, 2.75, 3.5, 4.25, 0)'],
    lambda r: [hit.node.id for hit in r] == [3, 4], {'Scene_Intersect': (1, [3, 4])})
row(rec(365), ['Scene_Remove(5)'], True, {'Scene_Remove': 1})
row(rec(390, 1), ['ResourceContext_Remove(7)'], True, {'ResourceContext_Remove': 1})
row(rec(390, 2), ['ResourceContext_Push(7)'])
row(rec(390, 3), ['ResourceContext_Pop()'])
row(rec(390, 4), ['ResourceContext_SetEnabled(7, 2)'])
row(rec(390, 5), [])
row(rec(391, 1), ['ResourceContext_GetCurrent()'], 4, {'ResourceContext_GetCurrent': 4})
row(rec(391, 2), ['ResourceContext_GetEnabled(7)'], True, {'ResourceContext_GetEnabled': 1})
row(rec(391, 3), [], None)

# ---- GUI ----
row(rec(106), ['AddCheckbox(5, True, 2)'], -1)
row(rec(107), ["Checkbox_SetUncheckPic(5, b'part')"])
row(rec(108), ["Checkbox_SetCheckPic(5, b'part')"])
row(rec(109), ['Checkbox_GetState(5)'], 1, {'Checkbox_GetState': 1})
row(rec(110, param2=0), ['Checkbox_SetState(5, False)'])
row(rec(111), ['ProgressBar_SetProgress(5, 2.75)'])
row(rec(112), ['ProgressBar_GetProgress(5)'], 0.5, {'ProgressBar_GetProgress': 0.5})
row(rec(113, x=0.0), ["AddToggleButton(5, 7, b'part', b'second')"], 3, {'AddToggleButton': 3})
row(rec(113, x=NAN), ["AddButtonLabel(5, 7, b'part')"], 3, {'AddButtonLabel': 3})
row(rec(114), ['AddSlider(5, 7)'], -1)
row(rec(115), ['Slider_SetTickPos(5, 2.75)'])
row(rec(116), ['Slider_SetTickSize(5, 2.75, 3.5)'])
row(rec(117), ['Slider_GetTickPos(5)'], 0.25, {'Slider_GetTickPos': 0.25})
row(rec(118), ["Slider_SetTickPic(5, b'part')"])
row(rec(119), ["Slider_SetBackgroundPic(5, b'part')"])
row(rec(121), ['Slider_SetMargin(5, 2.75)'])
row(rec(151), ["Splash_SetImage(b'part')"])
row(rec(152), ['Slider_Dragging(5)'], 1, {'Slider_Dragging': 1})
row(rec(174, 1), ["Stats_SetEnabled(7, b'part')"])
row(rec(174, 2), [])
row(rec(242), ['GUI_SetEnabled(5, 7)'])
row(rec(258, 1), [], (0, 0, 0, 0, 0, 0, 0))
row(rec(258, 3), [], None)
row(rec(259), ["AddRadioButton(5, b'part', 7)"], -1)
row(rec(315), ['AddTextbox(5, 7)'], -1)
row(rec(316), ["AddProgressBar(5, 7, b'part')"], -1)
row(rec(319, q=0.0), ['AddDropList(5, 7)'], -1)
row(rec(319, q=1.0), ['AddTabGroup(5, 7)'], -1)
row(rec(319, q=2.0), [], None)
row(rec(324), ['GUI_SetLength(5, 2.75)'])
row(rec(343), ['GUI_SetFocus(5, True)'])
row(rec(344), ['Textbox_SetCursorPos(5, 7)'])
row(rec(347, param2=0), ["DropList_InsertItem(5, 2, b'part')"])
row(rec(347, param2=1), ['DropList_DeleteItem(5, 2)'])
row(rec(347, param2=2), ['DropList_SetSelection(5, 2)'])
row(rec(347, param2=3), [])
quv.getTheme = lambda: None
row(rec(348, -1), ['Theme_UpdateObjects()'])
row(rec(348, 3, 1), [])
row(rec(348, 3, 0), ['Theme_SetColor(3, 2.75, 3.5, 4.25, -1.5)'])
row(rec(377, q=0.0), ['AddGUIGroup(5, 7)'], -1)
row(rec(377, q=1.0), ['AddGUICanvas(5, 7)'], -1)
row(rec(377, q=2.0), [], None)
row(rec(379), ['GUI_SetModal(5, 7)'])
row(rec(399, 1), ['Canvas_SetRenderWorldOverlay(7, 2, 3, 4.25, -1.5)'])
row(rec(399, 2), ['Canvas_SetRenderWorld(7, 2, 3, 4.25, -1.5)'])
row(rec(399, 3), ['Canvas_SetRenderScreenOrtho(7, 2)'])
row(rec(399, 4), ['Canvas_SetRenderScreenPerspective(7, 2.75, 3)'])
row(rec(399, 5), ['Canvas_SetMouseStyle(7, 2, 3)'])
row(rec(399, 6), ['Canvas_SendMouseButtonEvent(7, 2, 3)'])
row(rec(399, 7), [])
row(rec(400, 1), ['Canvas_GetRenderMode(7)'], 2, {'Canvas_GetRenderMode': 2})
row(rec(400, 5), ['Canvas_GetMouseStyle(7)'], 2, {'Canvas_GetMouseStyle': 2})
row(rec(400, 6), ['Canvas_Pick(7, 2.75, 3.5, 4, -1)'], node_is(3), {'Canvas_Pick': (1, [3, 4])})
row(rec(400, 6, q=0.0), ['Canvas_Pick(7, 2.75, 3.5, 4, 0)'], lambda r: [n.id for n in r] == [3, 4],
    {'Canvas_Pick': (1, [3, 4])})
row(rec(400, 7), ['Canvas_Pick(7, 2.75, 3.5, 4, -1)'], lambda r: r.valid is False and r.node.id == -1)
getter(rec(400, 8), 'Canvas_LineToCursor(7, 0.5, 0.25, 0.125, 5, 6, 7, 2, True)', 'Canvas_LineToCursor', 2)
row(rec(400, 2), [], None)

# ---- Command 99 ----
for selector, member, n in ((-2, 'Node_GetVelocity', 3), (0, 'Node_GetTranslation', 3), (1, 'Node_GetScale', 3),
                            (2, 'Node_GetAxisAngle', 4), (3, 'Node_GetEuler', 3), (4, 'Node_GetQuat', 4),
                            (5, 'Node_GetLookVector', 6), (17, 'Node_GetCenter', 3),
                            (56, 'Node_GetAngluarVelocity', 3)):
    getter(rec(99, selector), '%s(7, 2)' % member, member, n)
getter(rec(99, 6), "Node_GetMatrix(7, 2, b'part')", 'Node_GetMatrix', 16)
getter(rec(99, 7), "Node_GetBoundingBox(7, 2, b'part', 3)", 'Node_GetBoundingBox', 6)
getter(rec(99, 8), "Node_GetBoundingSphere(7, 2, b'part', 3)", 'Node_GetBoundingSphere', 4)
getter(rec(99, 10), "Node_GetColor(7, b'part', 2, 3)", 'Node_GetColor', 3)
for selector, member, n in ((61, 'Node_GetShapePosition', 3), (62, 'Node_GetShapeRotation', 4),
                            (76, 'OTF_GetVertexColor', 4)):
    getter(rec(99, selector), '%s(7, 2)' % member, member, n)
for selector, member in ((73, 'OTF_GetVertex'), (74, 'OTF_GetNormal'), (75, 'OTF_GetTexCoord')):
    getter(rec(99, selector), '%s(7, 2, 3)' % member, member, 3)
for selector, member, n in ((124, 'Node_GetBoxPivot', 2), (125, 'Node_GetBoxAnchor', 4),
                            (126, 'Node_GetBoxOffset', 4)):
    getter(rec(99, selector), '%s(7)' % member, member, n)
for selector, member in ((9, 'Node_GetText'), (14, 'Node_GetFont'), (28, 'Node_GetFilename')):
    row(rec(99, selector), ['%s(7)' % member], 'txt', {member: 'txt'})
    row(rec(99, selector), ['%s(7)' % member], '')
row(rec(99, 39), ['DropList_GetItemText(7, 2)'], 'txt', {'DropList_GetItemText': 'txt'})
row(rec(99, 40), ["Avatar_GetConfigVariable(7, b'part', None)"], 'txt', {'Avatar_GetConfigVariable': 'txt'})
row(rec(99, 11), ["Node_GetAlpha(7, b'part', 3)"], 0.5, {'Node_GetAlpha': 0.5})
for selector, member in ((12, 'Node_GetChildList'), (13, 'Node_GetParentList'), (60, 'Node_GetPhysicsShapes')):
    row(rec(99, selector), ['%s(7)' % member], [3, 4], {member: (None, [3, 4])})
row(rec(99, 51), ['Avatar_GetBoneList(7, True)'], [3, 4], {'Avatar_GetBoneList': (None, [3, 4])})
for selector, member in ((43, 'Face_GetMorphNames'), (49, 'Avatar_GetMeshNames'), (50, 'Avatar_GetAnimationNames'),
                         (52, 'Face_GetGeomNames'), (81, 'Avatar_GetMorphNames')):
    row(rec(99, selector), ['%s(7)' % member], ['a', 'b'], {member: (None, ['a', 'b'])})
for selector, member, message in ((15, 'Node_GetAlignment', True), (19, 'Node_GetBillboard', False),
                                  (25, 'Avatar_GetAnimation', True), (36, 'Textbox_GetCursorPos', False),
                                  (37, 'DropList_GetSelection', False), (38, 'DropList_GetNumItems', False),
                                  (42, 'Face_GetMorphID', True), (69, 'Light_GetNumber', False),
                                  (72, 'OTF_GetVertexCount', False), (79, 'Avatar_GetMesh', True),
                                  (83, 'Avatar_GetMorphID', True), (96, 'Node_GetOpMode', False),
                                  (114, 'GUI_GetEnabled', False), (116, 'Node_GetAutoScale', False),
                                  (120, 'Node_GetAsyncStatus', False), (121, 'Node_GetReferenceFrame', False),
                                  (123, 'Node_GetBoxTransform', False), (127, 'Node_GetTextOverflow', True)):
    row(rec(99, selector), ["%s(7%s)" % (member, ", b'part'" if message else '')], 9, {member: 9})
for selector, member in ((63, 'Node_GetShapeType'), (57, 'Node_IsChild'), (58, 'Node_IsParent')):
    wanted = 9 if selector == 63 else True
    row(rec(99, selector), ['%s(7, 2)' % member], wanted, {member: 9 if selector == 63 else 1})
row(rec(99, 128), ["Node_GetTexQuadDisplayMode(7, b'part', 2)"], 9, {'Node_GetTexQuadDisplayMode': 9})
row(rec(99, 59), ['Node_GetShapeMaterial(7, 2, 3)'], 0.5, {'Node_GetShapeMaterial': 0.5})
for selector, member in ((16, 'Node_GetResolution'), (33, 'GUI_GetLength')):
    row(rec(99, selector), ['%s(7)' % member], 0.5, {member: 0.5})
for selector, member in ((41, 'Face_GetMorph'), (44, 'Avatar_GetSpeed'), (45, 'Avatar_GetAnimationTime'),
                         (46, 'Avatar_GetDuration'), (80, 'Avatar_GetMeshMorph')):
    row(rec(99, selector), ['%s(7, 2)' % member], 0.5, {member: 0.5})
for selector, member in ((47, 'Avatar_GetActionRunning'), (48, 'Avatar_GetCycleRunning')):
    row(rec(99, selector), ['%s(7, 2)' % member], True, {member: 1})
row(rec(99, 18), ["Node_GetVisible(7, b'part', 2)"], True, {'Node_GetVisible': 1})
for selector, member in ((32, 'GUI_GetFocus'), (118, 'Light_GetEnabled'), (129, 'GUI_GetHover')):
    row(rec(99, selector), ['%s(7)' % member], True, {member: 1})
row(rec(99, 34), ['GUI_GetFocusedNode()'], 9, {'GUI_GetFocusedNode': 9})
row(rec(99, 95), ['GUI_GetModalNode()'], 9, {'GUI_GetModalNode': 9})
row(rec(99, 85), ["Node_GetNodeMask(7, b'part', 2)"], 4294967295, {'Node_GetNodeMask': 4294967295})
row(rec(99, 86), ["Node_GetNodeNames(7, b'part', 3, 2)"], ['a'], {'Node_GetNodeNames': (None, ['a'])})
row(rec(99, 111), ["Node_GetDescriptionList(7, b'part', 2)"], ['a', 'b'],
    {'Node_GetDescriptionList': (None, ['a', 'b'])})
row(rec(99, 112), ["Node_GetDescriptionList(7, b'part', 2)"], 'a', {'Node_GetDescriptionList': (None, ['a', 'b'])})
row(rec(99, 112), ["Node_GetDescriptionList(7, b'part', 2)"], '')
for answer, wanted in ((0, None), (1, 2.5), (4, [2.5, 3.5, 4.5, 5.5]), (40, floats(16, 2.5)), (-2, None)):
    row(rec(99, 122), ["Node_GetProperty(7, b'part', 16)"], wanted,
        {'Node_GetProperty': (answer, floats(16, 2.5))})
for selector in (-1, 20, 26, 119, 130, 500, -3):
    row(rec(99, selector), [], 0)
# A getter on an id whose member writes nothing after one that filled all 16.
getter(rec(99, 6), "Node_GetMatrix(7, 2, b'part')", 'Node_GetMatrix', 16)
row(rec(99, 6, param2=999), ["Node_GetMatrix(999, 2, b'part')"], [0.0] * 16)

# ---- Command 79 ----
def look(x, y, z):
    return {'View_GetLookVector': (None, [x, y, z, 0.0, 1.0, 0.0])}


for selectors, mode in (((2, -17), 2), ((8, -10), 8), ((-3,), 16)):
    for selector in selectors:
        getter(rec(79, selector), 'View_GetRotationEuler(7, %d)' % mode, 'View_GetRotationEuler', 3)
row(rec(79, 16), ['View_GetRotationEuler(7, 16)'], 1.0, {'View_GetRotationEuler': (None, [1.0, 2.0, 3.0])})
for base, mode in ((-18, 2), (-11, 8), (-4, 16)):
    getter(rec(79, base), 'View_GetRotationQuat(7, %d)' % mode, 'View_GetRotationQuat', 4)
    getter(rec(79, base - 1), 'View_GetLookVector(7, %d)' % mode, 'View_GetLookVector', 6)
    getter(rec(79, base - 2), 'View_GetRotationAxisAngle(7, %d)' % mode, 'View_GetRotationAxisAngle', 4)
    getter(rec(79, base - 5), 'View_GetMatrix(7, %d)' % mode, 'View_GetMatrix', 16)
    line = ['View_GetLookVector(7, %d)' % mode]
    row(rec(79, base - 3), line, lambda r: abs(r + 45.0) < 1e-4, look(-1.0, 0.0, 1.0))
    row(rec(79, base - 4), line, lambda r: abs(r + 45.0) < 1e-4, look(0.0, 1.0, 1.0))
    row(rec(79, base - 3), line, 0.0, look(0.0, -1.0, 0.0))
    row(rec(79, base - 4), line, lambda r: abs(r + 90.0) < 1e-4, look(0.0, 1.0, 0.0))
row(rec(79, -21), ['View_GetLookVector(7, 2)'], 0.0, look(0.0, 0.0, 0.0))
getter(rec(79, 4), 'View_GetTranslation(7)', 'View_GetTranslation', 3)
row(rec(79, -28), ['Frame_GetNumber()'], 12, {'Frame_GetNumber': 12})
row(rec(79, -29), ['Frame_GetTimeStamp()'], 1.5, {'Frame_GetTimeStamp': 1.5})
row(rec(79, 1024), ['GetInitMessage()'], 'hello', {'GetInitMessage': 'hello'})
row(rec(79, -33), ['Mouse_GetOverride()'], True, {'Mouse_GetOverride': 2})
row(rec(79, -34), ['Network_GetComputerName()'], 'host', {'Network_GetComputerName': 'host'})
row(rec(79, -35), ['Network_GetComputerIPAddress()'], '10.0.0.1', {'Network_GetComputerIPAddress': '10.0.0.1'})
for selector, member in ((-37, 'Object_GetNodes'), (-38, 'Object_GetScenes'), (-39, 'Object_GetViews')):
    row(rec(79, selector), ['%s()' % member], [3, 4], {member: (None, [3, 4])})
row(rec(79, -40), ['Object_GetWindows(True)'], [3], {'Object_GetWindows': (None, [3])})
row(rec(79, -40, param2=0), ['Object_GetWindows(False)'], [])
row(rec(79, -42), ["Resource_GetPath(b'part')"], '/x/part', {'Resource_GetPath': '/x/part'})
row(rec(79, -42), ["Resource_GetPath(b'part')"], '')
row(rec(79, -45), ['Resource_GetOptionString()'], 'opts', {'Resource_GetOptionString': 'opts'})
row(rec(79, -47), ['Light_GetActiveGroup()'], 2, {'Light_GetActiveGroup': 2})
row(rec(79, -48), ['Radio_GetGroups()'], ['g'], {'Radio_GetGroups': (None, ['g'])})
row(rec(79, -49), ["Radio_GetSelected(b'part')"], 3, {'Radio_GetSelected': 3})
row(rec(79, -50), ["Radio_GetButtons(b'part')"], [3], {'Radio_GetButtons': (None, [3])})
row(rec(79, -51), ['Resource_GetPathList()'], ['p'], {'Resource_GetPathList': (None, ['p'])})
row(rec(79, -32), ['Theme_GetColor(%d)' % slot for slot in range(17)],
    lambda r: isinstance(r, tuple) and len(r) == 17 and all(c == [0.0] * 4 for c in r))
row(rec(79, -26), [], 18446744073709551615)
row(rec(79, -44, message='test.not.set'), [], None)
send(221, 0, 0, '')
send(303, 0, 0, 'test.empty')
row(rec(79, -44, message='test.empty'), [], '')
row(rec(79, 64), [], lambda r: r in (0, 64))
row(rec(79, -41), [], lambda r: isinstance(r, str) and r.endswith('/'))
for selector in (-36, -31, -43, -46):
    row(rec(79, selector), [], lambda r: isinstance(r, (bool, float)))
for selector in (-1, -24, -25, -27, -30, 0, 1, 3, 100, 1000):
    row(rec(79, selector), [], None)

report()
send(63)
