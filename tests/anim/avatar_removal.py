"""An avatar whose handler of its action's end removes it and adds a group in
its place. The handler runs once, the avatar's id is gone at once (its bone
lookup answers -1 inside the handler), and the frames go on until the script
quits ten frames later."""

from script_checks import callback, expect, out, send

ANIMATION_END_EVENT, UPDATE_EVENT = 18, 13

send(146, 0)
avatar = send(26, 0, -1, 'character.cfg', 0.0)
expect('avatar', avatar, isinstance(avatar, int) and avatar >= 0)
ends = 0
frames_after = None


def on_end(event):
    global ends, frames_after
    ends += 1
    expect('ended', event.object.id, event.object.id == avatar)
    send(145, avatar, 0)
    bone = send(229, avatar, 0, 'root')
    expect('bone after removal', bone, bone == -1)
    group = send(166, 0, -1)
    expect('group', group, isinstance(group, int) and group >= 0)
    frames_after = 0


def on_update(event):
    global frames_after
    if frames_after is None:
        return
    frames_after += 1
    if frames_after == 10:
        expect('ends', ends, ends == 1)
        out('quit')
        send(63)


callback(ANIMATION_END_EVENT, on_end)
callback(UPDATE_EVENT, on_update)
# "wave", 0.5 s, once.
send(84, avatar, 2, '', 0.0, 1.0, 0.0, 1)
