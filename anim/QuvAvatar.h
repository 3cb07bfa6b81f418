#pragma once
// QuvAvatar: a skinned character node (node kind 2) with its bone handles.
// Stand-in: avatars are not built yet; the node has only a bone count, the bone handles and the animation-event switch.

#include "anim/QuvBone.h"
#include "scene/QuvNode.h"

#include <osg/ref_ptr>

#include <vector>

class QuvAvatar : public QuvNode
{
public:
    // An avatar with the number of bones (none below 0).
    explicit QuvAvatar(int boneCount = 0);

    // 2.
    int GetType() const override { return 2; }

    // The number of bones.
    int getBoneCount() const { return static_cast<int>(_bones.size()); }
    // The linkable of the bone, made on first use and kept by the avatar;
    // null for an index outside 0 .. bone count - 1.
    QuvBone* getBoneHandle(int index);
    // Appends the handles made so far, in bone order.
    void getBoneHandles(std::vector<osg::ref_ptr<QuvBone>>& handles) const;

    // Installs the avatar animation callbacks (ANIMATION_END_EVENT and
    // ANIMATION_DELAY_OUT_EVENT); nothing switches them off again.
    static void enableAnimationEvents(bool on) { animationEventsEnabled() = animationEventsEnabled() || on; }
    // Whether the animation callbacks are on.
    static bool& animationEventsEnabled()
    {
        static bool enabled = false;
        return enabled;
    }

protected:
    ~QuvAvatar() override;

private:
    std::vector<osg::ref_ptr<QuvBone>> _bones;
};
