#include "core/Quv.h"

#include "core/Data.h"
#include "core/QuvEngineState.h"
#include "core/QuvFuncUpdater.h"
#include "events/physics/QuvPhysicsHost.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvIntersectInfo.h"

#include <algorithm>

namespace {

QuvPhysicsHost& host() { return QuvPhysicsHost::get(); }

void fill3(float* out, float value)
{
    std::fill(out, out + 3, value);
}

// f(joint) for the live joint of the id; the fallback for a bad id.
template <class R, class F>
R withJoint(int id, R fallback, F&& f)
{
    QuvPhysicsJoint* joint = host().joint(id);
    return joint ? f(*joint) : fallback;
}

template <class F>
void withJoint(int id, F&& f)
{
    if (QuvPhysicsJoint* joint = host().joint(id))
        f(*joint);
}

// The node's id of a joint's body; -1 for none.
int nodeOfBody(QuvPhysicsNode* body)
{
    return body ? body->getNodeId() : -1;
}

} // namespace

// Made by the first engine loaded and kept: without an engine it does nothing.
void Quv::ensurePhysicsTask()
{
    QuvFuncUpdater::ensureTask(*this, QuvEngineState::get().physicsTask, &Quv::Physics_Update, 20);
}

bool Quv::Engine_LoadPhysics(const char* library)
{
    host().setPendingName(library);
    Physics_Destroy();
    return true;
}

bool Quv::Physics_Init()
{
    if (!host().init())
        return false;
    ensurePhysicsTask();
    return true;
}

void Quv::Physics_Destroy()
{
    host().destroy();
}

bool Quv::Physics_GetEnabled()
{
    QuvPhysicsEngine* engine = host().engine();
    return engine && engine->isEnabled();
}

void Quv::Physics_Command(quv::Data& data)
{
    if (Physics_Init())
        host().engine()->command(data);
}

void Quv::Physics_SetGravity(float x, float y, float z)
{
    if (Physics_Init())
        host().engine()->setGravity(x, y, z);
}

void Quv::Physics_GetGravity(float* out)
{
    fill3(out, 0.0f);
    if (Physics_Init())
        host().engine()->getGravity(out);
}

// The line tests ask the physics engine about the world that script threads
// change: they run with the bracket closed.
void Quv::Physics_IntersectLine(float x1, float y1, float z1, float x2, float y2, float z2,
                                QuvIntersectInfo& result)
{
    result.valid = false;
    result.nodeId = -1;
    QuvPhysicsEngine* engine = host().engine();
    if (!engine)
        return;
    QuvNode::updatePhysicsNodesWithParents();
    engine->intersectLine(x1, y1, z1, x2, y2, z2, result);
    QuvPhysicsHost::dropDeadNodes(result);
}

void Quv::Physics_IntersectLineAll(float x1, float y1, float z1, float x2, float y2, float z2,
                                   std::list<QuvIntersectInfo>& results)
{
    QuvPhysicsEngine* engine = host().engine();
    if (!engine)
        return;
    QuvNode::updatePhysicsNodesWithParents();
    engine->intersectLineAll(x1, y1, z1, x2, y2, z2, results);
    QuvPhysicsHost::dropDeadNodes(results);
}

void Quv::Physics_IntersectNode(int id, std::list<int>& ids)
{
    QuvPhysicsEngine* engine = host().engine();
    QuvNode* node = quvFindNode(id);
    if (!engine || !node || !node->GetPhysicsNode())
        return;
    QuvNode::updatePhysicsNodesWithParents();
    engine->intersectNode(node->GetPhysicsNode(), ids);
    QuvPhysicsHost::dropDeadNodes(ids);
}

void Quv::Physics_AddNode(int id, quv::Data& data)
{
    quvWithNode(id, [&](QuvNode& node) { host().addNode(node, data); });
}

void Quv::Physics_CreateNew(int id)
{
    quv::Data data;
    data.setValue("mode", 0);
    Physics_AddNode(id, data);
}

void Quv::Physics_RemoveNode(int id)
{
    quvWithNode(id, [](QuvNode& node) { host().removeNode(node); });
}

int Quv::Physics_AddJoint(int node1, int node2, quv::Data& data)
{
    return host().addJoint(quvFindNode(node1), quvFindNode(node2), data);
}

void Quv::Physics_Update(const quv::Event& event)
{
    host().step(event);
}

// --- Node shapes ---

namespace {

// The shape member's common steps: the engine first, then the node, its
// body, and the shape; -1 when any is missing.
template <class F>
int collideShape(Quv& engine, int id, F&& addShape)
{
    if (!engine.Physics_Init())
        return -1;
    QuvNode* node = quvFindNode(id);
    if (!node)
        return -1;
    engine.Physics_CreateNew(id);
    return addShape(*node);
}

} // namespace

int Quv::Node_CollideBox(int id, float x, float y, float z, const char* name)
{
    return collideShape(*this, id, [&](QuvNode& n) { return n.CollideBox(x, y, z, name); });
}

int Quv::Node_CollideSphere(int id, float radius, const char* name)
{
    return collideShape(*this, id, [&](QuvNode& n) { return n.CollideSphere(radius, name); });
}

int Quv::Node_CollideCapsule(int id, float radius, float length, const char* name)
{
    return collideShape(*this, id, [&](QuvNode& n) { return n.CollideCapsule(radius, length, name); });
}

int Quv::Node_CollidePlane(int id, float a, float b, float c, float d)
{
    return collideShape(*this, id, [&](QuvNode& n) { return n.CollidePlane(a, b, c, d); });
}

int Quv::Node_CollideCustom(int id, quv::Data& data)
{
    return collideShape(*this, id, [&](QuvNode& n) { return n.CollideCustom(data); });
}

int Quv::Node_CollideMesh(int id, int meshNode, const char* name)
{
    return collideShape(*this, id, [&](QuvNode& n) {
        QuvNode* mesh = quvFindNode(meshNode);
        return n.CollideMesh(mesh ? mesh : &n, name);
    });
}

void Quv::Node_CollideNone(int id)
{
    Physics_RemoveNode(id);
}

void Quv::Node_CollideCopy(int id, int source, std::list<int>& shapes)
{
    if (!Physics_Init())
        return;
    QuvNode* node = quvFindNode(id);
    QuvNode* from = quvFindNode(source);
    if (!node || !from || !from->GetPhysicsNode())
        return;
    // Held: removing the node's body must not release the source's.
    osg::ref_ptr<QuvPhysicsNode> sourceBody = from->GetPhysicsNode();
    Physics_RemoveNode(id);
    quv::Data data;
    data.setValue("mode", 1);
    data.setValue("node", sourceBody.get());
    Physics_AddNode(id, data);
    node->GetPhysicsShapes(shapes);
}

void Quv::Node_CollideFile(int id, const char* file)
{
    if (!Physics_Init() || !quvFindNode(id))
        return;
    Physics_RemoveNode(id);
    quv::Data data;
    data.setValue("mode", 2);
    data.setValue("file", file);
    Physics_AddNode(id, data);
}

// Asks the engine which bodies touch the first node's.
bool Quv::Node_Colliding(int id, int other, QuvIntersectInfo& result)
{
    result.valid = false;
    result.nodeId = -1;
    std::list<int> touching;
    Physics_IntersectNode(id, touching);
    if (std::find(touching.begin(), touching.end(), other) == touching.end())
        return false;
    result.valid = true;
    result.nodeId = other;
    return true;
}

// --- Joints ---

void Quv::PhysicsJoint_Remove(int joint)
{
    host().removeJoint(joint);
}

void Quv::PhysicsJoint_Reset(int joint)
{
    withJoint(joint, [](QuvPhysicsJoint& j) { j.reset(); });
}

void Quv::PhysicsJoint_Command(int joint, quv::Data& data)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.command(data); });
}

void Quv::PhysicsJoint_SetEnabled(int joint, bool enable)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setEnabled(enable); });
}

bool Quv::PhysicsJoint_GetEnabled(int joint)
{
    return withJoint(joint, false, [](QuvPhysicsJoint& j) { return j.getEnabled(); });
}

void Quv::PhysicsJoint_SetCollide(int joint, bool enable)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setCollide(enable); });
}

bool Quv::PhysicsJoint_GetCollide(int joint)
{
    return withJoint(joint, false, [](QuvPhysicsJoint& j) { return j.getCollide(); });
}

void Quv::PhysicsJoint_SetPosition(int joint, float x, float y, float z, bool flag)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setPosition(x, y, z, flag); });
}

void Quv::PhysicsJoint_GetPosition(int joint, float* out)
{
    fill3(out, 0.0f);
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.getPosition(out); });
}

void Quv::PhysicsJoint_SetAxis(int joint, int axis, float x, float y, float z)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setAxis(axis, x, y, z); });
}

void Quv::PhysicsJoint_GetAxis(int joint, int axis, float* out)
{
    fill3(out, 0.0f);
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.getAxis(axis, out); });
}

void Quv::PhysicsJoint_SetAxisParam(int joint, int axis, int parameter, float value)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setAxisParam(axis, parameter, value); });
}

float Quv::PhysicsJoint_GetAxisParam(int joint, int axis, int parameter)
{
    return withJoint(joint, 0.0f, [&](QuvPhysicsJoint& j) { return j.getAxisParam(axis, parameter); });
}

void Quv::PhysicsJoint_SetAxisLimit(int joint, int axis, float low, float high)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) { j.setAxisLimit(axis, low, high); });
}

void Quv::PhysicsJoint_GetAxisLimit(int joint, int axis, float& low, float& high)
{
    low = -1e9f;
    high = 1e9f;
    withJoint(joint, [&](QuvPhysicsJoint& j) {
        low = j.getAxisLimitLow(axis);
        high = j.getAxisLimitHigh(axis);
    });
}

void Quv::PhysicsJoint_SetBreakMode(int joint, int mode, float breakThreshold, float accumulatedThreshold,
                                    bool removeOnBreak)
{
    withJoint(joint, [&](QuvPhysicsJoint& j) {
        j.removeOnBreak = removeOnBreak;
        j.setBreakMode(mode, breakThreshold, accumulatedThreshold);
    });
}

int Quv::PhysicsJoint_GetBreakMode(int joint)
{
    return withJoint(joint, 0, [](QuvPhysicsJoint& j) { return j.getBreakMode(); });
}

float Quv::PhysicsJoint_GetBreakThresh(int joint)
{
    return withJoint(joint, 0.0f, [](QuvPhysicsJoint& j) { return j.getBreakThresh(); });
}

float Quv::PhysicsJoint_GetAccumThresh(int joint)
{
    return withJoint(joint, 0.0f, [](QuvPhysicsJoint& j) { return j.getAccumThresh(); });
}

float Quv::PhysicsJoint_GetAccumDamage(int joint)
{
    return withJoint(joint, 0.0f, [](QuvPhysicsJoint& j) { return j.getAccumDamage(); });
}

int Quv::PhysicsJoint_GetNode1(int joint)
{
    return withJoint(joint, -1, [](QuvPhysicsJoint& j) { return nodeOfBody(j.first); });
}

int Quv::PhysicsJoint_GetNode2(int joint)
{
    return withJoint(joint, -1, [](QuvPhysicsJoint& j) { return nodeOfBody(j.second); });
}
