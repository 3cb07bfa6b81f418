#include "events/physics/QuvPhysicsHost.h"

#include "core/Data.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/QuvClusterHandler.h"
#include "events/physics/QuvPhysicsCallbackImplementation.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNode.h"

#include <osg/Notify>

#include <vector>

namespace {

bool liveNode(int id)
{
    return QuvEngineState::get().context().nodes.get(id) != nullptr;
}

// Two records for the cluster: the node's position, then its quaternion.
void reportMovedNode(QuvClusterHandler& cluster, QuvNode& node)
{
    QuvClusterTransformRecord record{0, node.GetID(), 0, 0, {0.0f, 0.0f, 0.0f, 0.0f}};
    node.GetPosition(record.values, 0);
    cluster.handleInput(&record);
    record = QuvClusterTransformRecord{0, node.GetID(), 1, 0, {0.0f, 0.0f, 0.0f, 0.0f}};
    node.GetQuat(record.values, 0);
    cluster.handleInput(&record);
}

} // namespace

QuvPhysicsHost& QuvPhysicsHost::get()
{
    static QuvPhysicsHost host;
    return host;
}

void QuvPhysicsHost::setPendingName(const char* name)
{
    _pendingName = name ? name : "";
}

bool QuvPhysicsHost::init()
{
    if (_engine)
        return true;
    if (_pendingName.empty())
        return false;
    std::string name;
    name.swap(_pendingName);

    _library = loadPluginLibrary(name.c_str());
    if (!_library)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load physics engine: " << name << std::endl;
        return false;
    }
    auto create = reinterpret_cast<CreatePhysicsEngineFunction>(_library->getProcAddress("CreatePhysicsEngine"));
    if (!create)
    {
        osg::notify(osg::FATAL) << "** ERROR: CreatePhysicsEngine() not defined for " << name << std::endl;
        return false;
    }
    osg::ref_ptr<QuvPhysicsEngine> made = create();
    if (!made)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to create physics engine: " << name << std::endl;
        return false;
    }
    _callback = new QuvPhysicsCallbackImplementation;
    quv::Data data;
    data.setValue("callback", static_cast<QuvPhysicsCallback*>(_callback.get()));
    if (!made->init(data))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to initialize physics engine: " << name << std::endl;
        return false;
    }
    QuvGlobalState::get().addCapturedLibrary(name);
    const char* engineName = made->name();
    osg::notify(osg::NOTICE) << "** NOTIFY: Physics engine loaded: " << (engineName ? engineName : "")
                             << std::endl;
    _engine = made;
    return true;
}

void QuvPhysicsHost::destroy()
{
    _joints.clear();
    std::set<osg::ref_ptr<QuvNode>> bodies;
    bodies.swap(_bodies);
    for (const osg::ref_ptr<QuvNode>& node : bodies)
        node->SetPhysicsNode(nullptr);
    bodies.clear();
    _engine = nullptr;
    _library = nullptr;
    _callback = nullptr;
}

void QuvPhysicsHost::step(const quv::Event& event)
{
    // Released in reverse order after the step: engine, library, callback.
    osg::ref_ptr<QuvPhysicsCallbackImplementation> callback = _callback;
    osg::ref_ptr<osgDB::DynamicLibrary> library = _library;
    osg::ref_ptr<QuvPhysicsEngine> engine = _engine;
    if (!engine || !engine->isEnabled())
        return;
    QuvNode::updatePhysicsNodesWithParents();
    engine->update(event);
    const std::vector<osg::ref_ptr<QuvNode>> bodies(_bodies.begin(), _bodies.end());
    QuvClusterHandler* cluster = QuvGlobalState::get().getClusterHandler();
    for (const osg::ref_ptr<QuvNode>& node : bodies)
        if (node->UpdateFromPhysics() && cluster)
            reportMovedNode(*cluster, *node);
}

void QuvPhysicsHost::addNode(QuvNode& node, quv::Data& data)
{
    if (node.GetPhysicsNode() || !_engine)
        return;
    osg::ref_ptr<QuvPhysicsNode> body = _engine->createNode(data);
    node.SetPhysicsNode(body.get());
    if (node.GetPhysicsNode())
        _bodies.insert(&node);
}

void QuvPhysicsHost::removeNode(QuvNode& node)
{
    if (QuvPhysicsNode* body = node.GetPhysicsNode())
    {
        _joints.forEach([&](int id, QuvPhysicsJoint* joint) {
            if (joint->first == body || joint->second == body)
                _joints.remove(id);
        });
        node.SetPhysicsNode(nullptr);
    }
    // The set's reference may be the node's last.
    osg::ref_ptr<QuvNode> held = &node;
    _bodies.erase(held);
}

int QuvPhysicsHost::addJoint(QuvNode* a, QuvNode* b, quv::Data& data)
{
    QuvPhysicsNode* bodyA = a ? a->GetPhysicsNode() : nullptr;
    QuvPhysicsNode* bodyB = b ? b->GetPhysicsNode() : nullptr;
    if (!bodyA && !bodyB)
        return -1;
    if (!init())
        return -1;
    QuvNode::updatePhysicsNodesWithParents();
    QuvPhysicsNode* first = bodyA ? bodyA : bodyB;
    QuvPhysicsNode* second = bodyA ? bodyB : nullptr;
    osg::ref_ptr<QuvPhysicsJoint> joint = _engine->createJoint(first, second, data);
    if (!joint)
        return -1;
    const int id = _joints.add(joint.get());
    joint->setId(id);
    return id;
}

void QuvPhysicsHost::removeBrokenJoint(int id, const QuvPhysicsJoint* broken)
{
    QuvPhysicsJoint* current = _joints.get(id);
    if (current && current == broken && current->removeOnBreak)
        _joints.remove(id);
}

void QuvPhysicsHost::dropDeadNodes(QuvIntersectInfo& result)
{
    if (result.valid && !liveNode(result.nodeId))
    {
        result.valid = false;
        result.nodeId = -1;
    }
}

void QuvPhysicsHost::dropDeadNodes(std::list<QuvIntersectInfo>& results)
{
    results.remove_if([](const QuvIntersectInfo& hit) { return !liveNode(hit.nodeId); });
}

void QuvPhysicsHost::dropDeadNodes(std::list<int>& nodeIds)
{
    nodeIds.remove_if([](int id) { return !liveNode(id); });
}
