"""A video texture on a texture quad filling the 320 x 240 window, played
through the media commands. The clip is the first argument. With 'tone' as
the second argument a plain player of the clip plays it once and the run
ends at its MEDIA_EVENT ('ended after <seconds since the play>'). With
'video' it prints 'state playing' when the video starts, at a tenth of
the clip's rate (so that a machine that draws a frame or two a second still
draws most of the clip's frames and a frame of its last tenth of a second),
pauses it once its time reaches 0.81 s ('held <time>') until a file 'go'
appears beside it (the test has then seen a late frame on the quad, however
slowly this machine draws), plays on, prints 'ended <highest media time
seen> <state>' at the first MEDIA_EVENT, then, at the clip's own rate, checks that a play at the end plays again ('replayed
<time>'), that stop rewinds ('stopped <time>') and pause keeps the time
('paused <time> <time a while later>'); then it loops for 3 seconds
('state looping', then 'loop events <count>'). Needs script_checks.py
beside it."""

import os
import sys
import time

from script_checks import callback, out, send

UPDATE_EVENT = 13
MEDIA_EVENT = 26

clip, mode = sys.argv[1], sys.argv[2]
send(333, 3, 0, '', 320, 240)
send(146, 0)

if mode == 'tone':
    media = send(23, -1, 0, clip)
else:
    media = send(21, -1, -1, clip)
    quad = send(148, 0, -4, '', 320, 240)
    send(2, quad, 0, '', 160, 120, 0)
    send(18, quad, media, '', 0, 1, 0, -1)
out('media', media)

events = 0
frames = 0
highest = 0.0
step = None
since = 0.0
paused_at = None
held = None


def media_time():
    return send(59, 0, media)


def enter(name):
    global step, since
    step, since = name, time.monotonic()
    out('state', name)


def on_media(event):
    global events
    events += 1
    if step == 'playing':
        if mode == 'tone':
            # No frame samples a plain player's time, and the stopped player
            # reads 0: the time since the play shows the end came no earlier
            # than the clip's length (a slow machine only lengthens it).
            out('ended after %.3f' % (time.monotonic() - since))
            send(63)
            return
        out('ended %.3f %d' % (highest, send(59, 78, media)))
        send(56, media, 0, '', 1.0)
        send(55, media, 0, '', 1.0)   # to the end, then play: it plays again
        send(51, media)
        enter('replaying')


def on_update(event):
    global frames, highest, paused_at, held, since
    frames += 1
    now = time.monotonic()
    if step is None:
        if frames >= 5:
            if mode == 'video':
                send(56, media, 0, '', 0.1)
            send(51, media)
            enter('playing')
    elif step == 'playing':
        played = media_time()
        highest = max(highest, played)
        if mode == 'video' and held is None and played >= 0.81:
            send(53, media)
            held = played
            out('held %.3f' % played)
        elif held is not None and held >= 0 and os.path.exists('go'):
            send(51, media)
            held = -1.0
            since = now   # the hold does not count towards being stuck
    elif step == 'replaying' and now - since >= 0.3:
        out('replayed %.3f' % media_time())
        send(52, media)
        out('stopped %.3f' % media_time())
        send(51, media)
        enter('pausing')
    elif step == 'pausing' and now - since >= 0.3:
        send(53, media)
        paused_at = media_time()
        enter('paused')
    elif step == 'paused' and now - since >= 0.3:
        out('paused %.3f %.3f' % (paused_at, media_time()))
        send(52, media)
        send(57, media, 1)
        send(51, media)
        enter('looping')
        globals()['events'] = 0
    elif step == 'looping' and now - since >= 3.0:
        out('loop events %d' % events)
        send(52, media)
        send(63)
    if now - since > 30.0 and step is not None:
        out('FAILED: stuck in', step)
        send(63)


callback(MEDIA_EVENT, on_media)
callback(UPDATE_EVENT, on_update)
