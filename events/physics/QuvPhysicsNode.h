#pragma once
// The interface between the core and a physics engine plug-in: the engine,
// the bodies and collision shapes it makes for nodes, the joints between
// bodies and the callback the core hands to the engine. The plug-in derives
// from these classes and exports
//     extern "C" QuvPhysicsEngine* CreatePhysicsEngine();
// The core holds counted pointers to what the plug-in makes and calls the
// operations below, whose order is the order of the plug-in's virtual tables
// and must not change. Positions and quaternions are in the facade's frame;
// every other value passes through unchanged, its meaning the engine's.
// Main thread only.

#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <list>
#include <vector>

namespace quv {
class Data;
class Event;
} // namespace quv

struct QuvIntersectInfo;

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

// A joint between two bodies.
class QuvPhysicsJoint : public quv::Referenced
{
public:
    // Right after the core entered the joint in its joint table.
    virtual void setId(int id) = 0;
    virtual int getId() = 0; // not called by the core
    virtual void reset() = 0;
    virtual void setEnabled(bool enable) = 0;
    virtual bool getEnabled() = 0;
    virtual void setCollide(bool enable) = 0;
    virtual bool getCollide() = 0;
    virtual void setPosition(float x, float y, float z, bool flag) = 0;
    // Writes x, y, z.
    virtual void getPosition(float* out) = 0;
    virtual void setAxis(int axis, float x, float y, float z) = 0;
    // Writes x, y, z.
    virtual void getAxis(int axis, float* out) = 0;
    virtual void setAxisParam(int axis, int parameter, float value) = 0;
    virtual float getAxisParam(int axis, int parameter) = 0;
    virtual void setAxisLimit(int axis, float low, float high) = 0;
    virtual float getAxisLimitLow(int axis) = 0;
    virtual float getAxisLimitHigh(int axis) = 0;
    virtual void setBreakMode(int mode, float breakThreshold, float accumulatedThreshold) = 0;
    virtual int getBreakMode() = 0;
    virtual float getBreakThresh() = 0;
    virtual float getAccumThresh() = 0;
    virtual float getAccumDamage() = 0;
    virtual void command(quv::Data& data) = 0;

    // Written by the core: the joint leaves the core's table when it breaks.
    bool removeOnBreak = false;
    // The bodies the joint was made between; the second may be null.
    QuvPhysicsNode* first = nullptr;
    QuvPhysicsNode* second = nullptr;
};

// What the engine reports back, during its update, on the main thread.
class QuvPhysicsCallback : public quv::Referenced
{
public:
    // A contact began; the record, a QuvCollideEvent the engine owns, is
    // passed on untouched.
    virtual void collideBegin(void* collision) = 0;
    // A contact ended (the same kind of record).
    virtual void collideEnd(void* collision) = 0;
    // The joint of the id broke; the core may remove it from its table.
    virtual void jointBroken(const int& jointId) = 0;
    // False while nobody listens for contacts beginning (the engine may skip its records).
    virtual bool wantsCollideBegin() = 0;
    // False while nobody listens for contacts ending.
    virtual bool wantsCollideEnd() = 0;
};

// The engine: one per process, made by the plug-in's CreatePhysicsEngine.
class QuvPhysicsEngine : public quv::Referenced
{
public:
    // For the log line, after a successful init.
    virtual const char* name() = 0;
    // The record's "callback" is the core's QuvPhysicsCallback*; false
    // discards the engine.
    virtual bool init(quv::Data& data) = 0;
    // One simulation step; the callback may be called meanwhile.
    virtual void update(const quv::Event& event) = 0;
    virtual void setEnabled(bool enable) = 0;
    virtual bool isEnabled() = 0;
    virtual void setGravity(float x, float y, float z) = 0;
    // Writes x, y, z.
    virtual void getGravity(float* out) = 0;
    // A body from the record ("mode" 0 empty, 1 a copy of the QuvPhysicsNode*
    // under "node", 2 read from the const char* "file"); null for none.
    virtual QuvPhysicsNode* createNode(quv::Data& data) = 0;
    // A joint between the bodies (the second may be null) of the kind the
    // caller's record names; null for none.
    virtual QuvPhysicsJoint* createJoint(QuvPhysicsNode* first, QuvPhysicsNode* second, quv::Data& data) = 0;
    // The first hit along the segment.
    virtual void intersectLine(float x1, float y1, float z1, float x2, float y2, float z2,
                               QuvIntersectInfo& result) = 0;
    // Every hit along the segment.
    virtual void intersectLineAll(float x1, float y1, float z1, float x2, float y2, float z2,
                                  std::list<QuvIntersectInfo>& results) = 0;
    // The node ids of the bodies that touch the body.
    virtual void intersectNode(QuvPhysicsNode* body, std::list<int>& nodeIds) = 0;
    virtual void command(quv::Data& data) = 0;
};

// The plug-in's entry point.
using CreatePhysicsEngineFunction = QuvPhysicsEngine* (*)();
