"""Eye textures to the simulated compositor: the red and the blue 64 x 64
textures of the arguments are drawn on two quads ahead of view 0 (left and
right) and handed to the extension as the left and the right eye. Each frame
from then on submits both eyes once; the submitted images are the textures'
pixels. Stage 0: the test reads the window. Prints what it checks; a FAILED
line on a wrong value."""

import ctypes
import os
import sys
import threading

import quv
from script_checks import after_frames, callback, expect, out, send, stage

UPDATE_EVENT = 13

sim = ctypes.CDLL(os.environ['QUV_OPENVR_RUNTIME'])
sim.vrsim_get_submitted_image.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p,
                                          ctypes.c_void_p]

send(146, 0)
textures = []
for file, x in ((sys.argv[1], -0.6), (sys.argv[2], 0.6)):
    texture = send(20, 1, 0, file)
    quad = send(148, 0, -1, '', 1.0, 1.0)
    send(2, quad, 0, '', x, 1.82, 3.0)
    send(18, quad, texture, '', 0.0, 0.0, 0.0, 0.0)
    textures.append(texture)
expect('textures', textures, all(t >= 0 for t in textures))

extension = quv.addExtension('parvex.dll')
vr = quv.ParvexExtension(extension.id)

counts = []


def on_update(event):
    counts.append((sim.vrsim_get_submit_count(0), sim.vrsim_get_submit_count(1)))


def image(eye):
    size = 64 * 64 * 4
    pixels = (ctypes.c_ubyte * size)()
    width, height = ctypes.c_int(0), ctypes.c_int(0)
    written = sim.vrsim_get_submitted_image(eye, pixels, size, ctypes.byref(width), ctypes.byref(height))
    colours = set(tuple(pixels[i:i + 4]) for i in range(0, max(written, 0), 4))
    return written, width.value, height.value, sorted(colours)


def steps():
    after_frames(2)
    vr.setTexture(quv.QuvTexture(textures[0]), 1)
    vr.setTexture(quv.QuvTexture(textures[1]), 2)
    after_frames(2)
    frame = send(79, -28)
    callback(UPDATE_EVENT, on_update)
    after_frames(6)
    steps_per_frame = [(b[0] - a[0], b[1] - a[1]) for a, b in zip(counts, counts[1:])][:5]
    expect('submissions per frame', steps_per_frame, steps_per_frame == [(1, 1)] * 5)
    expect('left eye', image(0), image(0) == (64 * 64 * 4, 64, 64, [(255, 0, 0, 255)]))
    expect('right eye', image(1), image(1) == (64 * 64 * 4, 64, 64, [(0, 0, 255, 255)]))
    expect('frames go on', send(79, -28) > frame, send(79, -28) > frame)
    if stage(0):
        send(63)


threading.Thread(target=steps).start()
