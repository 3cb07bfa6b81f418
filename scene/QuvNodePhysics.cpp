// QuvNode members that hold a node's physics body, keep it and the transform
// in step in both directions, switch its behaviours and pass commands to it.
// The body works in the facade's frame; positions and quaternions are
// converted here, every other value passes through.

#include "scene/QuvNode.h"

#include "core/MatrixUtils.h"
#include "scene/GetQuvaneNodeListVisitor.h"
#include "scene/QuvNodePrivate.h"

#include <osg/Matrixf>

#include <list>
#include <set>

namespace {

// Nodes whose body follows a world placement because engine nodes lie above
// them. Main thread only.
std::set<QuvNode*>& physicsAncestors()
{
    static std::set<QuvNode*> nodes;
    return nodes;
}

// The body's shape at the index (compared as unsigned, so negative indices
// are out of range); null without a body or shape.
QuvPhysicsShape* shapeAt(QuvPhysicsNode* body, int index)
{
    if (!body || static_cast<unsigned>(index) >= body->shapes.size())
        return nullptr;
    return body->shapes[static_cast<unsigned>(index)].get();
}

} // namespace

bool QuvNode::hasPhysicsAncestors() const
{
    return physicsAncestors().count(const_cast<QuvNode*>(this)) != 0;
}

void QuvNode::leavePhysicsAncestors()
{
    physicsAncestors().erase(this);
}

void QuvNode::applyPhysicsEnabled()
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setEnabled(_private->physicsEnabled && _private->visible && _active);
}

// --- Holding the body ---

void QuvNode::SetPhysicsNode(QuvPhysicsNode* body)
{
    if (body != _private->physicsNode.get())
        _private->physicsNode = body;
    if (!body)
    {
        leavePhysicsAncestors();
        return;
    }
    // A new body starts with the node's placement and switches.
    body->setNodeId(_id);
    UpdatePhysicsHierarchy();
    UpdatePhysicsMatrix();
    EnablePhysics(_private->physicsEnabled);
    EnableDynamics(_private->dynamicsEnabled);
    EnableContacts(_private->contactsEnabled);
    EnableCollideEvent(_private->collideEventsEnabled);
}

QuvPhysicsNode* QuvNode::GetPhysicsNode() const
{
    return _private->physicsNode.get();
}

void QuvNode::ResetPhysics()
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->reset();
}

// --- Switches ---

void QuvNode::EnablePhysics(bool enable)
{
    _private->physicsEnabled = enable;
    _transform->setTraverseChildren(_private->visible && _active);
    applyPhysicsEnabled();
}

void QuvNode::EnableDynamics(bool enable)
{
    _private->dynamicsEnabled = enable;
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setDynamics(enable);
}

void QuvNode::EnableContacts(bool enable)
{
    _private->contactsEnabled = enable;
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setContacts(enable);
}

void QuvNode::EnableCollideEvent(bool enable)
{
    _private->collideEventsEnabled = enable;
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setCollideEvents(enable);
}

// --- Placement, node to body ---

void QuvNode::UpdatePhysicsPos()
{
    QuvPhysicsNode* body = _private->physicsNode.get();
    if (!body)
        return;
    const osg::Vec3f p = _transform->getPosition(_private->physicsTransformMode);
    body->setPosition(p.x(), p.y(), -p.z());
}

void QuvNode::UpdatePhysicsRot()
{
    QuvPhysicsNode* body = _private->physicsNode.get();
    if (!body)
        return;
    const osg::Quat q = _transform->getRotation(_private->physicsTransformMode);
    body->setOrientation(static_cast<float>(-q.x()), static_cast<float>(-q.y()), static_cast<float>(q.z()),
                         static_cast<float>(q.w()));
}

void QuvNode::UpdatePhysicsMatrix()
{
    QuvPhysicsNode* body = _private->physicsNode.get();
    if (!body)
        return;
    osg::Matrixf m(_transform->getMatrix(_private->physicsTransformMode));
    MatrixUtils::flipHandedness(m);
    const osg::Vec3f t = m.getTrans();
    body->setPosition(t.x(), t.y(), t.z());
    const osg::Quat q = MatrixUtils::getQuat(m);
    body->setOrientation(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                         static_cast<float>(q.w()));
}

// --- Placement, body to node ---

bool QuvNode::UpdateFromPhysics()
{
    QuvPhysicsNode* body = _private->physicsNode.get();
    if (!body || !body->needsSync())
        return false;
    const int mode = _private->physicsTransformMode;
    float p[3] = {0.0f, 0.0f, 0.0f};
    body->getPosition(p);
    _transform->setPosition(p[0], p[1], -p[2], mode);
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    body->getOrientation(q);
    _transform->setRotation(-double(q[0]), -double(q[1]), double(q[2]), double(q[3]), mode);
    return true;
}

// --- Hierarchy ---

void QuvNode::UpdatePhysicsHierarchy()
{
    if (!_private->physicsNode)
        return;
    std::list<int> above;
    getParentNodeIdList(_transform.get(), false, above);
    if (above.empty())
    {
        _private->physicsTransformMode = 0;
        leavePhysicsAncestors();
    }
    else
    {
        _private->physicsTransformMode = 4;
        physicsAncestors().insert(this);
    }
}

void QuvNode::updatePhysicsNodesWithParents()
{
    for (QuvNode* node : physicsAncestors())
        node->UpdatePhysicsMatrix();
}

// --- Pass-through ---

void QuvNode::SetLinearVelocity(float x, float y, float z, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setLinearVelocity(x, y, z, mode);
}

void QuvNode::GetLinearVelocity(float* out, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->getLinearVelocity(out, mode);
}

void QuvNode::SetAngularVelocity(float x, float y, float z, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->setAngularVelocity(x, y, z, mode);
}

void QuvNode::GetAngularVelocity(float* out, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->getAngularVelocity(out, mode);
}

void QuvNode::ApplyForce(float x, float y, float z, float value, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->applyForce(x, y, z, value, mode);
}

void QuvNode::ApplyForceAtPosition(float x, float y, float z, float value, int mode, float px, float py,
                                   float pz, int positionMode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->applyForceAtPosition(x, y, z, value, mode, px, py, pz, positionMode);
}

void QuvNode::ApplyTorque(float x, float y, float z, float value, int mode)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->applyTorque(x, y, z, value, mode);
}

void QuvNode::CommandPhysics(quv::Data& data)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        body->command(data);
}

// --- Shapes ---

void QuvNode::GetPhysicsShapes(std::list<int>& shapes)
{
    if (QuvPhysicsNode* body = _private->physicsNode.get())
        for (std::size_t i = 0; i < body->shapes.size(); ++i)
            shapes.push_back(static_cast<int>(i));
}

void QuvNode::CommandShape(int shape, quv::Data& data)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->command(data);
}

void QuvNode::SetShapePosition(int shape, float x, float y, float z)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->setPosition(x, y, z);
}

void QuvNode::GetShapePosition(int shape, float* out)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->getPosition(out);
}

void QuvNode::SetShapeRotation(int shape, float x, float y, float z, float w)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->setRotation(x, y, z, w);
}

void QuvNode::GetShapeRotation(int shape, float* out)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->getRotation(out);
}

void QuvNode::SetShapeMaterial(int shape, int property, float value)
{
    if (QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape))
        s->setMaterial(property, value);
}

float QuvNode::GetShapeMaterial(int shape, int property)
{
    QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape);
    return s ? s->getMaterial(property) : 0.0f;
}

int QuvNode::GetShapeType(int shape)
{
    QuvPhysicsShape* s = shapeAt(_private->physicsNode.get(), shape);
    return s ? s->getType() : -1;
}
