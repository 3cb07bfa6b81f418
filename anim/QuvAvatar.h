#pragma once
// QuvAvatar: a skinned character node (node kind 2).
// Stand-in: avatars are not built yet; only the animation-event switch exists.

class QuvAvatar
{
public:
    // Installs the avatar animation callbacks (ANIMATION_END_EVENT and
    // ANIMATION_DELAY_OUT_EVENT); nothing switches them off again.
    static void enableAnimationEvents(bool on) { animationEventsEnabled() = animationEventsEnabled() || on; }
    // Whether the animation callbacks are on.
    static bool& animationEventsEnabled()
    {
        static bool enabled = false;
        return enabled;
    }
};
