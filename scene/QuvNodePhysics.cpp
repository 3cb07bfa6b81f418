// QuvNode members that hold a node's physics body, keep it and the transform
// in step, switch its behaviours and pass commands to it.
// Stand-in: the body's operations are not built yet; setters do nothing and getters answer as without a body.

#include "scene/QuvNode.h"

#include <set>

namespace {

// Nodes whose body follows a world placement because engine nodes lie above
// them. Main thread only.
std::set<QuvNode*>& physicsAncestors()
{
    static std::set<QuvNode*> nodes;
    return nodes;
}

} // namespace

void QuvNode::leavePhysicsAncestors()
{
    physicsAncestors().erase(this);
}

void QuvNode::applyPhysicsEnabled() {}
void QuvNode::SetPhysicsNode(QuvPhysicsNode*) {}
QuvPhysicsNode* QuvNode::GetPhysicsNode() const { return nullptr; }
void QuvNode::ResetPhysics() {}
void QuvNode::EnablePhysics(bool) {}
void QuvNode::EnableDynamics(bool) {}
void QuvNode::EnableContacts(bool) {}
void QuvNode::EnableCollideEvent(bool) {}
void QuvNode::UpdatePhysicsPos() {}
void QuvNode::UpdatePhysicsRot() {}
void QuvNode::UpdatePhysicsMatrix() {}
bool QuvNode::UpdateFromPhysics() { return false; }
void QuvNode::UpdatePhysicsHierarchy() {}
void QuvNode::updatePhysicsNodesWithParents() {}
void QuvNode::SetLinearVelocity(float, float, float, int) {}
void QuvNode::GetLinearVelocity(float*, int) {}
void QuvNode::SetAngularVelocity(float, float, float, int) {}
void QuvNode::GetAngularVelocity(float*, int) {}
void QuvNode::ApplyForce(float, float, float, float, int) {}
void QuvNode::ApplyForceAtPosition(float, float, float, float, int, float, float, float, int) {}
void QuvNode::ApplyTorque(float, float, float, float, int) {}
void QuvNode::CommandPhysics(quv::Data&) {}
void QuvNode::GetPhysicsShapes(std::list<int>&) {}
void QuvNode::CommandShape(int, quv::Data&) {}
void QuvNode::SetShapePosition(int, float, float, float) {}
void QuvNode::GetShapePosition(int, float*) {}
void QuvNode::SetShapeRotation(int, float, float, float, float) {}
void QuvNode::GetShapeRotation(int, float*) {}
void QuvNode::SetShapeMaterial(int, int, float) {}
float QuvNode::GetShapeMaterial(int, int) { return 0.0f; }
int QuvNode::GetShapeType(int) { return -1; }
int QuvNode::CollideCustom(quv::Data&) { return -1; }
