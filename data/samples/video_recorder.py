"""Video textures and the screen recorder: for two seconds the screen
recorder records the window while a torus spins in it, into an AVI file in
a temporary folder; then the torus hides and a quad of half the window's
size in its middle plays that recording as a video texture, looping. Prints "recorded <file>" and
"playing" and ends by itself a few seconds later. Run it from the
repository's root:

    build/bin/quvrun data/samples/video_recorder.py
"""

import atexit
import os
import shutil
import sys
import tempfile
import threading
import time

import _quvcore

VIDEO_KIND = 1                                      # a texture that is a video's


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(333, 3, 0, '', 640.0, 480.0)                  # the window's size: the recorder's largest
send(146, 0)                                        # go(): opens the window
torus = send(0, 0, -1, 'torus.obj', 0.0)            # a model to record
send(2, torus, 0, '', 0.0, 1.82, 6.0)               # 6 ahead at eye height
send(11, torus, 0, '', 0.2, 0.8, 0.4)               # green


def spin(event):
    send(3, torus, 0, '', 1.0, 1.0, 0.0, (time.time() * 90.0) % 360.0)   # turn it, degrees


_quvcore._ipcSendEx(1, (13, spin, 1, 0, 0))         # call spin every frame (UPDATE_EVENT)

folder = tempfile.mkdtemp()
recording = os.path.join(folder, 'recording.avi')


def record_then_play():
    while send(79, -28) < 5:                        # the number of frames drawn so far
        time.sleep(0.05)
    send(333, 11, 0, recording)                     # start recording the window
    time.sleep(2.0)
    send(333, 12)                                   # stop: the file is complete
    say('recorded', os.path.basename(recording))
    send(6, torus, 0)                               # hide the torus
    video = send(21, -1, -1, recording)             # a video texture of the file
    quad = send(148, 0, -4, '', 320.0, 240.0)       # a quad in window pixels, 320 x 240
    send(2, quad, 0, '', 320.0, 240.0, 0.0)         # its middle at the window's middle
    send(18, quad, video, '', 0.0, float(VIDEO_KIND), 0.0, -1.0)   # the video is its texture
    send(57, video, 1)                              # loop it
    send(51, video)                                 # play it
    say('playing')
    time.sleep(3.0)
    send(63)                                        # quit


atexit.register(shutil.rmtree, folder, True)        # the folder goes when the run ends
threading.Thread(target=record_then_play).start()
