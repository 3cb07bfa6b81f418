"""The commands whose answer module quv makes from an id, through the
recording facade of quvrun_rec (recorded_rows.py), with that making broken:
a node or a texture object whose class raises when made, and a scene class
that is missing. Each answers None (or a list holding None) and the script
goes on; the error is printed. Command 68 selector 3 answers the character
of the code. A FAILED line for each row that differs, then "rows N failed M"."""

import quv
from recorded_rows import rec, report, row


def refuse(self, id):
    raise RuntimeError('no object %d' % id)


quv.QuvNode.__init__ = refuse
quv.QuvTexture.__init__ = refuse
del quv.QuvScene

row(rec(15, q=1.0), ['Window_Pick(5, 7, 2.75, 3.5, 4, 1)'], None, {'Window_Pick': (1, [31, 32])})
row(rec(15, q=0.0), ['Window_Pick(5, 7, 2.75, 3.5, 4, 0)'], [None, None], {'Window_Pick': (1, [31, 32])})
row(rec(400, 6), ['Canvas_Pick(7, 2.75, 3.5, 4, -1)'], None, {'Canvas_Pick': (1, [33])})
row(rec(400, 6, q=0.0), ['Canvas_Pick(7, 2.75, 3.5, 4, 0)'], [None], {'Canvas_Pick': (1, [33])})
row(rec(332, 130), ['Window_GetDefaultCanvas(7)'], None, {'Window_GetDefaultCanvas': 34})
row(rec(67, param2=3), ['RenderNode_GetRenderTexture(5, 2)'], None, {'RenderNode_GetRenderTexture': (35, 3)})
row(rec(67, param2=5), ['RenderNode_GetScene(5)'], None, {'RenderNode_GetScene': 36})
row(rec(91), ["Node_GetTexture(5, b'part', 7, 2)"], None, {'Node_GetTexture': (37, 3)})
for code, text in ((65, 'A'), (233, '\xe9'), (255, '\xff'), (1000, '1000'), (-1, '-1')):
    row(rec(68, 3, code), ['Key_CodeToChar(%d)' % code], text, {'Key_CodeToChar': code})
report()
