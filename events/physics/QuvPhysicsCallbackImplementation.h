#pragma once
// QuvPhysicsCallbackImplementation: turns the physics engine's notices into
// events, sent at once on the main thread during the engine's update.

#include "events/physics/QuvPhysicsNode.h"

class QuvPhysicsCallbackImplementation : public QuvPhysicsCallback
{
public:
    // COLLIDE_BEGIN_EVENT with "collision" = the pointer, as a QuvCollideEvent*.
    void collideBegin(void* collision) override;
    // COLLIDE_END_EVENT with "collision" = the pointer.
    void collideEnd(void* collision) override;
    // JOINT_BREAK_EVENT with "joint" = the id, for a live joint only; then the
    // joint leaves the table when it asked to and is still there.
    void jointBroken(const int& jointId) override;
    // True while a handler for COLLIDE_BEGIN_EVENT is registered.
    bool wantsCollideBegin() override;
    // True while a handler for COLLIDE_END_EVENT is registered.
    bool wantsCollideEnd() override;
};
