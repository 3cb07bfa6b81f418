#include "anim/AvatarAnimationCallback.h"

#include "anim/QuvAvatar.h"
#include "core/Event.h"
#include "core/EventIds.h"
#include "events/QuvEventManager.h"

void AvatarAnimationCallback::animationEnded(CalModel* model, CalAnimation* animation, bool userTriggered)
{
    send(ANIMATION_END_EVENT, model, animation, userTriggered);
}

void AvatarAnimationCallback::animationFadingOut(CalModel* model, CalAnimation* animation, bool userTriggered)
{
    send(ANIMATION_DELAY_OUT_EVENT, model, animation, userTriggered);
}

void AvatarAnimationCallback::send(int eventId, CalModel* model, CalAnimation* animation, bool userTriggered)
{
    QuvEventManager& hub = QuvEventManager::get();
    if (!hub.eventRegistered(eventId))
        return;
    auto* record = dynamic_cast<AvatarIdRecord*>(osgCal3D::Model::getUserData(model));
    if (!record || record->current() < 0)
        return;
    quv::Event event(eventId);
    event.setValue<int>("id", record->current());
    event.setValue<int>("animation", osgCal3D::Model::getAnimationID(model, animation) + 1);
    event.setValue<bool>("userTriggered", userTriggered);
    hub.sendEvent(event);
}
