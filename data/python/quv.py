"""Stand-in of the script-side module quv: exactly the names the engine's
script bridge calls, each doing the least."""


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


class QuvNode(_Registered): pass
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
class QuvExtensionSensor(_Registered): pass
class QuvExtensionObject(_Registered): pass
class QuvTexture(_Registered): pass
class QuvSound3D(_Registered): pass
class QuvResourceContext(_Registered): pass
class QuvCustomLinkable(_Registered): pass
class QuvExtension(_Registered): pass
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

del _Resources, _Registered
