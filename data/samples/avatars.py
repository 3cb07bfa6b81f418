"""Avatars: the character of character/character.cfg (Cal3D files: a
skeleton of three bones, a ribbon skinned to them, a material and two
animations) stands ahead and plays its cycle "walk", which sways its
spine; every second it also plays its action "nod" once, which tips its
head, blended over the walk. The scene composer draws it and the skinning
effect bends its vertices on the GPU. Prints "ready" once drawn and ends by
itself a few seconds later. Run it from the repository's root:

    build/bin/quvrun data/samples/avatars.py
"""

import sys
import threading
import time

import _quvcore

FIND_ANIMATION, DURATION = 25, 46                   # node queries of command 99
SKINNING = -32                                      # the node mode of skinning on the GPU


def send(command, param1=0, param2=0, message='', x=0.0, y=0.0, z=0.0, q=0.0):
    return _quvcore._ipcSend(command, param1, param2, message, x, y, z, q)


def say(*values):
    # One write a line: the engine logs from other threads, and a line
    # written in pieces could be cut by one of its lines.
    sys.stdout.write(' '.join(str(value) for value in values) + '\n')
    sys.stdout.flush()


send(146, 0)                                        # go(): opens the window

avatar = send(26, 0, -1, 'character/character.cfg', 0.0)   # load the character
send(2, avatar, 0, '', 0.0, 0.6, 4.0)               # 4 ahead, its feet below the eye
composer = send(360, 2, 0, 'fx/scene_composer.quvfx')   # read the scene composer
send(292, 6, avatar, '', float(composer), -1.0)     # the avatar draws through it
send(73, avatar, SKINNING, '', 1.0, -1.0)           # skinned by the effect, on the GPU

walk = send(99, FIND_ANIMATION, avatar, 'walk')     # the id of its animation "walk"
nod = send(99, FIND_ANIMATION, avatar, 'nod')       # and of "nod"
say('walk lasts', send(99, DURATION, avatar, '', float(walk)), 'seconds')   # its duration
send(86, avatar, walk, '', 0.3)                     # play the walk as its cycle, fading in 0.3 s
send(84, avatar, 0, '', 0.2, 0.0, -1.0, 0.0)        # the next action's fade-in, start time, speed


def nod_every_second():
    while send(79, -28) < 10:                       # the number of frames drawn so far
        time.sleep(0.05)
    say('ready')
    for _ in range(4):
        send(84, avatar, nod, '', 0.2, 1.0, 0.0, 1.0)   # play the nod once: fade-out, weight, no lock
        time.sleep(1.0)
    send(63)                                        # quit


threading.Thread(target=nod_every_second).start()
