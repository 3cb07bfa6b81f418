"""The head-mounted display's hidden-area mesh in a side-by-side stereo
window: the simulated HMD's mesh covers the whole of each eye, and
getHiddenAreaMesh loads it. Stage 0: the test reads the window, which the
mesh covers in both halves (each eye draws its own). View 0 is placed so
that the picks through the middle of each half and a line intersection pass
through the mesh's square (its local frame is the world's: the mesh camera
is absolute); none of them may hit it, and its node mask has neither the
pick, the intersection nor the shadow-casting bit. Prints what it checks; a
FAILED line on a wrong value."""

import ctypes
import os
import threading

import quv
from script_checks import after_frames, expect, out, send, stage

PICK, INTERSECTION, SHADOW_CASTING = 0x1, 0x2, 0x20
LEFT_EYE, RIGHT_EYE = 0x8, 0x10
SIDE_BY_SIDE = 0x40

sim = ctypes.CDLL(os.environ['QUV_OPENVR_RUNTIME'])
sim.vrsim_set_device(0, 1, 1)
whole = (ctypes.c_float * 12)(0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1)
for eye in (0, 1):
    sim.vrsim_set_hidden_mesh(eye, whole, 2)

send(146, 0)
send(307, 0, SIDE_BY_SIDE)
send(133, 0, 0, '', 0.5, 0.5, -2.0)
extension = quv.addExtension('parvex.dll')
vr = quv.ParvexExtension(extension.id)
hmd = vr.getHMDList()[0]
mesh = hmd.getHiddenAreaMesh()
expect('mesh', mesh is not None, mesh is not None)


def steps():
    if stage(0):
        picks = [send(15, 0, -1, '', x, 0.5, -1, 1).id for x in (0.25, 0.75)]
        expect('picks', picks, picks == [-1, -1])
        send(130, 0, 0, '', 0.5, 0.5, -1.0)
        hits = send(353, 0, 0, '', 0.5, 0.5, 1.0, 0.0)
        expect('intersections', len(hits), len(hits) == 0)
        mask = send(99, 85, mesh.id, '', 0.0)
        expect('mask', hex(mask), mask & (PICK | INTERSECTION | SHADOW_CASTING) == 0 and
               mask & (LEFT_EYE | RIGHT_EYE) == LEFT_EYE | RIGHT_EYE)
    send(63)


threading.Thread(target=steps).start()
