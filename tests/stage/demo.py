"""Runs the stage file beside it (demo.quv) with recording functions on quv:
each call a stage step makes on quv, on quv.mouse or on an object a quv
function returned is printed as "rec: <call>", the objects named by the order
they were made ("obj1", "obj2", ...). A FILENAME "missing.osgb" makes addChild
raise. After the graphics started, prints which names the stage bound in
__main__ and exits 0. In a capture run, quv._GetDependencies prints the
captured files and whether the modules are absolute paths, and sorts fixed
names into its three lists (bytes, a non-ASCII str and an int among them)."""

import sys

import _quvcore
import quv

made = []


def show(value):
    return value.label if isinstance(value, Recorded) else repr(value)


def record(label, args, kwargs):
    parts = [show(a) for a in args] + ['%s=%s' % (k, show(v)) for k, v in sorted(kwargs.items())]
    sys.stdout.write('rec: %s(%s)\n' % (label, ', '.join(parts)))


class Recorded(object):
    """An object a quv function made: records every method called on it."""

    def __init__(self):
        made.append(self)
        self.label = 'obj%d' % len(made)

    def __getattr__(self, member):
        def method(*args, **kwargs):
            record('%s.%s' % (self.label, member), args, kwargs)
        return method


def maker(name):
    def make(*args, **kwargs):
        record('quv.' + name, args, kwargs)
        if args and args[0] == 'missing.osgb':
            raise IOError('no such model')
        return Recorded()
    return make


class Mouse(object):
    label = 'quv.mouse'

    def __call__(self, *args, **kwargs):
        record('quv.mouse', args, kwargs)

    def __getattr__(self, member):
        def method(*args, **kwargs):
            record('quv.mouse.' + member, args, kwargs)
        return method


for name in ('addChild', 'add', 'addTexQuad', 'addText', 'addSlider', 'addButton', 'addCheckbox',
             'addRadioButton'):
    setattr(quv, name, maker(name))
for name in ('clearcolor', 'collision', 'eyeheight', 'clip', 'stereo', 'screenDistance', 'ipd', 'fov',
             'fog', 'fogcolor'):
    setattr(quv, name, maker(name))
quv.mouse = Mouse()
quv.TEX_2D = 'TEX_2D'
quv.SCREEN = 'SCREEN'
quv.STEREO_HORZ = 'STEREO_HORZ'
quv.STEREO_VERT = 'STEREO_VERT'
quv.ANAGLYPHIC = 'ANAGLYPHIC'


def dependencies(captured, modules):
    sys.stdout.write('captured %r\n' % (captured,))
    sys.stdout.write('modules are files %r\n' % (len(modules) > 0 and all(m.startswith('/') for m in modules),))
    return (['first.osgb', b'bytes.png'], ['second.so'], ['third.py', 'caf\u00e9.txt', 42])


quv._GetDependencies = dependencies

_quvcore._ipcSend(146, 0, 0, '', 0, 0, 0, 0)
sys.stdout.write('go done\n')

bound = globals()
for name in ('box', 'hello', 'quad', 'avatar', 'label', 'volume', 'ok', 'check', 'choice', 'a'):
    sys.stdout.write('name: %s %s\n' % (name, show(bound[name]) if name in bound else '-'))
sys.stdout.flush()
sys.exit(0)
