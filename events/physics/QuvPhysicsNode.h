#pragma once
// The physics bodies and collision shapes that a physics engine plug-in makes
// for nodes. The plug-in derives from these classes; the core holds counted
// pointers to what it makes and calls the operations below, whose order is
// the order of the plug-in's virtual tables and must not change. Positions
// and quaternions are in the facade's frame; every other value passes
// through unchanged, its meaning the engine's. Main thread only.
// Stand-in: the engine, joint and callback interfaces of the plug-in header are not built yet.

#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <vector>

namespace quv {
class Data;
} // namespace quv

// One collision shape of a body.
class QuvPhysicsShape : public quv::Referenced
{
public:
    // The shape kind the engine made.
    virtual int getType() = 0;
    virtual void setPosition(float x, float y, float z) = 0;
    // Writes x, y, z.
    virtual void getPosition(float* out) = 0;
    virtual void setRotation(float x, float y, float z, float w) = 0;
    // Writes x, y, z, w.
    virtual void getRotation(float* out) = 0;
    virtual void setMaterial(int property, float value) = 0;
    // The material property's value.
    virtual float getMaterial(int property) = 0;
    virtual void command(quv::Data& data) = 0;
};

// The body of one node, with its collision shapes.
class QuvPhysicsNode : public quv::Referenced
{
public:
    // Appends the shape with a reference of the list's own; its index (the
    // list's new length minus 1).
    int addShape(QuvPhysicsShape* shape)
    {
        shapes.push_back(shape);
        return static_cast<int>(shapes.size()) - 1;
    }

    // When the body is attached to a node.
    virtual void setNodeId(int id) = 0;
    virtual int getNodeId() = 0;
    virtual void reset() = 0;
    // True when the node must take the body's pose this frame.
    virtual bool needsSync() = 0;
    virtual void setCollideEvents(bool enable) = 0;
    virtual bool getCollideEvents() = 0; // not called by the core
    // Enabled while the node's physics switch is on and the node is visible and active.
    virtual void setEnabled(bool enable) = 0;
    virtual bool getEnabled() = 0; // not called by the core
    virtual void setDynamics(bool enable) = 0;
    virtual bool getDynamics() = 0; // not called by the core
    virtual void setContacts(bool enable) = 0;
    virtual bool getContacts() = 0; // not called by the core
    virtual void setPosition(float x, float y, float z) = 0;
    // Writes x, y, z.
    virtual void getPosition(float* out) = 0;
    virtual void setOrientation(float x, float y, float z, float w) = 0;
    // Writes x, y, z, w.
    virtual void getOrientation(float* out) = 0;
    virtual void setLinearVelocity(float x, float y, float z, int flag) = 0;
    // Writes x, y, z.
    virtual void getLinearVelocity(float* out, int flag) = 0;
    virtual void setAngularVelocity(float x, float y, float z, int flag) = 0;
    // Writes x, y, z.
    virtual void getAngularVelocity(float* out, int flag) = 0;
    virtual void applyForce(float x, float y, float z, float duration, int flag) = 0;
    virtual void applyForceAtPosition(float x, float y, float z, float duration, int flag, float px, float py,
                                      float pz, int positionFlag) = 0;
    virtual void applyTorque(float x, float y, float z, float duration, int flag) = 0;
    virtual void command(quv::Data& data) = 0;
    // A new shape of the kind (0 box, 1 sphere, 2 plane, 3 capsule, 5 mesh,
    // 6 custom) from the record, holding one reference that the caller owns;
    // null when the engine makes none.
    virtual QuvPhysicsShape* createShape(int kind, quv::Data& data) = 0;

    // The shapes; a shape's index is its position here.
    std::vector<osg::ref_ptr<QuvPhysicsShape>> shapes;
};
