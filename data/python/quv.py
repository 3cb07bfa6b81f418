"""Stand-in of the script-side module quv: exactly the names the engine's
script bridge, the head-mounted display's script text and the cluster's
observer script (with its torvo and quvshape) call, each doing the least."""

import math


class _Registered(object):
    """An engine object known by its id: one instance per id and class."""

    def __init__(self, id):
        self.id = id

    @classmethod
    def _objects(cls):
        if '_instances' not in cls.__dict__:
            cls._instances = {}
        return cls._instances

    @classmethod
    def _GetObject(cls, id):
        objects = cls._objects()
        if id not in objects:
            objects[id] = cls(id)
        return objects[id]

    @classmethod
    def _RemoveObject(cls, id):
        cls._objects().pop(id, None)


def _send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    import _quvcore
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def _idOf(value, default):
    if value is None:
        return default
    return getattr(value, 'id', value)


class QuvNode(_Registered):
    def setRenderLimit(self, mode):
        """Limits where the node is drawn: a sum of RENDER_LIMIT_ bits."""
        _send(71, 4, self.id, '', mode)

    def disable(self, features):
        """Switches off one feature (PICKING, INTERSECTION, SHADOW_CASTING)
        or each of a list of them."""
        for feature in features if isinstance(features, (list, tuple)) else [features]:
            _send(73, self.id, feature, '', 0.0)

    def visible(self, state):
        _send(6, self.id, int(state))

    def setParent(self, parent):
        _send(291, self.id, _idOf(parent, -1))

    def setPosition(self, position):
        _send(2, self.id, 0, '', *[float(v) for v in position[:3]])

    def color(self, rgb):
        """Gives the node the diffuse colour (and its on-the-fly geometry
        the vertex colour)."""
        _send(11, self.id, 0, '', *[float(v) for v in rgb[:3]])
class QuvChild(QuvNode): pass
class QuvLight(QuvNode): pass
class QuvView(_Registered): pass
class QuvWindow(_Registered): pass
class QuvScene(_Registered): pass
class QuvAudio(_Registered): pass
class QuvAnimationPath(_Registered): pass
class QuvControlPoint(_Registered): pass
class QuvShader(_Registered): pass
class QuvUniform(_Registered): pass
class QuvNetwork(_Registered): pass
class QuvMailbox(_Registered): pass
class QuvLink(_Registered): pass
class QuvExtensionSensor(_Registered):
    def command(self, command, message='', x=0.0):
        return _send(206, self.id, command, message, x)

    def isButtonDown(self, button):
        return bool(_send(208, 92, self.id, '', button))

    def getName(self):
        return _send(208, 28, self.id)
class QuvExtensionObject(_Registered): pass
class QuvTexture(_Registered): pass
class QuvSound3D(_Registered): pass
class QuvResourceContext(_Registered): pass
class QuvCustomLinkable(_Registered): pass
class QuvExtension(_Registered):
    def command(self, command, message='', x=0.0):
        return _send(178, self.id, command, message, x)

    def addSensor(self, command, message, x, cls):
        id = _send(205, self.id, command, message, x)
        return cls(id) if id >= 0 else None

    def modifyTexture(self, texture, command, message, x):
        _send(325, 0, command, message, x)
        return _send(184, self.id, _idOf(texture, -1), '', 0)
class QuvEffect(_Registered): pass
class QuvEffectComposer(_Registered): pass
class QuvSoundMixer(_Registered): pass
class EventClass(_Registered):
    def _onSetActive(self, state):
        self.active = state

class QuvPhysicsJoint(_Registered): pass


def _GetJoint(id):
    return QuvPhysicsJoint._GetObject(id)


class Event(object):
    pass


class CameraHandler(object):
    pass


class Intersect(object):
    def __init__(self, valid, point, normal, node, name, path, names):
        self.valid = valid
        self.point = point
        self.normal = normal
        self.node = node
        self.name = name
        self.path = path
        self.names = names


def _decodeNetworkPacket(data, port, sender):
    return data


class _Resources(object):
    def __init__(self):
        self.files = []

    def addPublishFile(self, path):
        self.files.append(path)


res = _Resources()


def _GetDependencies(captured, modules):
    """The files a published copy of the script needs, as the publish
    manifest lists them: the captured resources with the script, the loaded
    modules, and the files the script opened."""
    return (list(captured), list(modules), list(res.files))


# Render limit: drawn in the windows' views, eye by eye, and in render nodes
# that stand in for a main camera; never in other render-to-texture nodes.
RENDER_LIMIT_EXCLUDE_RENDER_NODE = 8
# Features are the engine's node-mask modes; disabling one clears its bit:
# 0x20 shadow casting, 0x2 line intersections and collisions, 0x1 picks.
SHADOW_CASTING = -27
INTERSECTION = -1
PICKING = -2


def _runExtensionCode(text):
    exec(text, globals())


def addExtension(file):
    _send(325, 0, 0, '')
    id = _send(341, 0, 0, file)
    return QuvExtension._GetObject(id) if id >= 0 else None


def addGroup(parent=None):
    id = _send(166, 0, _idOf(parent, -1))
    return QuvNode._GetObject(id) if id is not None and id >= 0 else None


class Matrix(object):
    # Stand-in: only a perspective projection and its frustum; the matrix itself is missing.
    def __init__(self, frustum):
        self._frustum = list(frustum)

    @classmethod
    def perspective(cls, fov, aspect, near, far):
        """The projection of a vertical field of view in degrees."""
        top = near * math.tan(math.radians(fov) / 2.0)
        return cls([-top * aspect, top * aspect, -top, top, near, far])

    def getFrustum(self):
        """[left, right, bottom, top] at the near plane, then near and far."""
        return list(self._frustum)


class _Cluster(object):
    class MaskedContext(object):
        """Sends the commands of its block to the machines of the mask."""

        def __init__(self, mask):
            self.mask = mask
            self.previous = None

        def __enter__(self):
            import _quvcore
            self.previous = _quvcore._ipcSendEx(5, self.mask)
            return self

        def __exit__(self, *exception):
            import _quvcore
            _quvcore._ipcSendEx(5, self.previous)
            return False


cluster = _Cluster()


def addChildFromBuffer(data, fileName, parent=None, scene=0, flags=0):
    _send(325, 0, 0, fileName)
    id = _send(384, scene, _idOf(parent, -1), data, flags)
    return QuvNode._GetObject(id) if id is not None and id >= 0 else None

del _Resources, _Registered, _Cluster
