"""An avatar through the commands: the character file given as the first
argument (command 26) stands 5 ahead of view 0 (2) and plays its cycle
"walk" (99 selector 25 finds it, 86 plays it; 99 selectors 46 and 48 read
its duration and whether it runs). With the second argument "gpu" the scene
composer draws it (360 selector 2, 292 selector 6) and the skinning effect
skins it (73, mode -32). At stage 1 the test watches the window until two
frames differ, then the script removes the avatar (145) and quits. A wrong
answer prints a FAILED line."""

import sys
import threading

from script_checks import after_frames, expect, out, send, stage

character_file = sys.argv[1]
on_gpu = len(sys.argv) > 2 and sys.argv[2] == 'gpu'
go = send(146, 0)
expect('go', go, go is True)


def steps():
    after_frames(2)
    avatar = send(26, 0, -1, character_file, 0.0)
    expect('avatar', avatar, isinstance(avatar, int) and avatar >= 0)
    send(2, avatar, 0, '', 0.0, 0.82, 5.0)
    walk = send(99, 25, avatar, 'walk')
    expect('walk', walk, walk == 1)
    duration = send(99, 46, avatar, '', float(walk))
    expect('duration', duration, abs(duration - 1.0) < 1e-6)
    if on_gpu:
        composer = send(360, 2, 0, 'fx/scene_composer.quvfx')
        expect('composer', composer, isinstance(composer, int) and composer >= 0)
        send(292, 6, avatar, '', float(composer), -1.0)
        send(73, avatar, -32, '', 1.0, -1.0, 0.0)
    send(86, avatar, walk, '', 0.0)
    after_frames(2)
    running = send(99, 48, avatar, '', float(walk))
    expect('running', running, running is True)
    if stage(1):
        send(145, avatar, 1)
        after_frames(2)
        out('avatar done')
    send(63)


threading.Thread(target=steps).start()
