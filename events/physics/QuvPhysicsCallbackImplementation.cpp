#include "events/physics/QuvPhysicsCallbackImplementation.h"

#include "core/Event.h"
#include "core/EventIds.h"
#include "events/QuvEventManager.h"
#include "events/physics/QuvCollideEvent.h"
#include "events/physics/QuvPhysicsHost.h"

namespace {

// The engine's record travels as the contact type the event's readers expect.
void sendCollision(int id, void* collision)
{
    quv::Event event(id);
    event.setValue("collision", static_cast<QuvCollideEvent*>(collision));
    QuvEventManager::get().sendEvent(event);
}

} // namespace

void QuvPhysicsCallbackImplementation::collideBegin(void* collision)
{
    sendCollision(COLLIDE_BEGIN_EVENT, collision);
}

void QuvPhysicsCallbackImplementation::collideEnd(void* collision)
{
    sendCollision(COLLIDE_END_EVENT, collision);
}

void QuvPhysicsCallbackImplementation::jointBroken(const int& jointId)
{
    QuvPhysicsHost& host = QuvPhysicsHost::get();
    // Held across the event: a handler may remove the joint or the engine.
    osg::ref_ptr<QuvPhysicsJoint> broken = host.joint(jointId);
    if (!broken)
        return;
    const int id = jointId;
    quv::Event event(JOINT_BREAK_EVENT);
    event.setValue("joint", id);
    QuvEventManager::get().sendEvent(event);
    host.removeBrokenJoint(id, broken.get());
}

bool QuvPhysicsCallbackImplementation::wantsCollideBegin()
{
    return QuvEventManager::get().eventRegistered(COLLIDE_BEGIN_EVENT);
}

bool QuvPhysicsCallbackImplementation::wantsCollideEnd()
{
    return QuvEventManager::get().eventRegistered(COLLIDE_END_EVENT);
}
