"""Stand-in of the script-side avatar module torvo, as far as the cluster's
observer figures use it: a Torvo is a box figure standing below the point it
hangs from, its front and back in the body colour and its sides in the shade
colour."""
# Stand-in: no rigged body, no animation, no trackers other than its parent.

import quv
from quv import _send

_QUADS = 7
# The box in the figure's frame: the head at the origin, the feet below it.
_LOW = (-0.2, -1.6, -0.12)
_HIGH = (0.2, 0.1, 0.12)


def _corner(bits):
    return tuple(_HIGH[axis] if bits & (1 << axis) else _LOW[axis] for axis in range(3))


# Four corners per face, as bit sets of (x, y, z) taken high.
_FRONT_AND_BACK = ((0, 1, 3, 2), (4, 6, 7, 5))
_SIDES = ((0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6))


def _faces(parent, faces):
    _send(34, _QUADS, 0, '')
    for face in faces:
        for bits in face:
            _send(36, 0, 0, '', *_corner(bits))
    return quv.QuvNode._GetObject(_send(35, 0, parent.id))


class Torvo(object):
    def __init__(self):
        self._root = quv.addGroup()
        self._body = _faces(self._root, _FRONT_AND_BACK)
        self._shade = _faces(self._root, _SIDES)

    def setParent(self, parent):
        self._root.setParent(parent)

    def setTracker(self, tracker, isParent=False):
        """Follows the tracker; only a tracker that is the figure's parent,
        which moves it already, is known here."""
        if not isParent:
            raise NotImplementedError('the torvo stand-in follows only its parent')

    def setBodyColor(self, color):
        self._body.color(color)

    def setShadeColor(self, color):
        self._shade.color(color)
