"""Stand-in of the script-side shape module quvshape, as far as the cluster's
observer figures use it: a frustum drawn in lines."""
# Stand-in: the frustum is its only shape.

import quv
from quv import _send

_LINES = 1


def addFrustum(frustum, beginNear=True, color=(1.0, 1.0, 1.0), parent=None):
    """The edges of a viewing frustum ([left, right, bottom, top] at the near
    plane, then near and far, as quv.Matrix.getFrustum gives them), looking
    along +z from the origin: the far rectangle and its four edges, which
    begin at the near rectangle (drawn too) or, without beginNear, at the
    origin. Returns the node."""
    left, right, bottom, top, near, far = [float(v) for v in frustum]
    scale = far / near
    corners = [(x, y) for x, y in ((left, bottom), (right, bottom), (right, top), (left, top))]
    far_corners = [(x * scale, y * scale, far) for x, y in corners]
    near_corners = [(x, y, near) for x, y in corners]
    lines = []
    for i in range(4):
        lines.append((far_corners[i], far_corners[(i + 1) % 4]))
        lines.append((near_corners[i] if beginNear else (0.0, 0.0, 0.0), far_corners[i]))
        if beginNear:
            lines.append((near_corners[i], near_corners[(i + 1) % 4]))
    _send(34, _LINES, 0, '')
    _send(37, 0, 0, '', *([float(v) for v in color[:3]] + [1.0]))
    for begin, end in lines:
        _send(36, 0, 0, '', *begin)
        _send(36, 0, 0, '', *end)
    id = _send(35, 0, parent.id if parent is not None else -1)
    return quv.QuvNode._GetObject(id) if id >= 0 else None
