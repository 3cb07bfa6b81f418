#pragma once
// AvatarAnimationCallback: turns the character models' notices into
// "ANIMATION_END_EVENT" (18) and "ANIMATION_DELAY_OUT_EVENT" (34), sent at
// once on the calling thread with "id" (int, the avatar's node id),
// "animation" (int, the facade's animation number, from 1) and
// "userTriggered" (bool). Nothing is built while no handler listens for the
// event, or when the model's avatars are all gone. A handler may remove the
// avatar: a frame's notices arrive once the update traversal that stepped the
// models is over (platform/cal3d/Model.h). One for the process, installed by
// QuvAvatar::enableAnimationEvents.

#include "platform/cal3d/StateCallback.h"

class AvatarAnimationCallback : public osgCal3D::StateCallback
{
public:
    void animationEnded(CalModel* model, CalAnimation* animation, bool userTriggered) override;
    void animationFadingOut(CalModel* model, CalAnimation* animation, bool userTriggered) override;

private:
    static void send(int eventId, CalModel* model, CalAnimation* animation, bool userTriggered);
};
