#pragma once
// QuvPhysicsHost: the core's side of the one physics engine of the process.
// It loads the engine plug-in on first use, keeps the set of nodes whose
// bodies it made and the table of joints, runs the per-frame step and drops
// everything when the engine goes. Main thread only.

#include "core/QuvIDTable.h"
#include "events/physics/QuvPhysicsNode.h"

#include <osg/ref_ptr>
#include <osgDB/DynamicLibrary>

#include <set>
#include <string>

class QuvNode;
class QuvPhysicsCallbackImplementation;

class QuvPhysicsHost
{
public:
    // The process-wide host.
    static QuvPhysicsHost& get();

    // The library the next load attempt uses; a failed attempt empties it.
    void setPendingName(const char* name);
    // Loads the pending engine unless one is ready; true when one is ready.
    // Each failure logs its line once and leaves no engine.
    bool init();
    // The engine, or null when none is loaded (never loads).
    QuvPhysicsEngine* engine() const { return _engine.get(); }
    // Releases every joint, detaches every body, then the engine, its
    // library and the callback, in that order.
    void destroy();

    // The frame's step: world poses to bodies, the engine's update, bodies to
    // nodes (and two cluster records per moved node). Nothing without an
    // engine or while it is disabled. The engine and its library stay held
    // across the update, so a handler may release them meanwhile.
    void step(const quv::Event& event);

    // Gives the node a body from the engine unless it has one; the node joins
    // the body set when it got one. Needs an engine.
    void addNode(QuvNode& node, quv::Data& data);
    // Removes the joints on the node's body (ascending id), then the body.
    void removeNode(QuvNode& node);

    // A joint between the bodies of the nodes (either may be null or have no
    // body); its id, or -1 when neither has a body, no engine loads or the
    // engine makes none.
    int addJoint(QuvNode* a, QuvNode* b, quv::Data& data);
    // The joint of the id; null for an id that names none.
    QuvPhysicsJoint* joint(int id) const { return _joints.get(id); }
    // The joint leaves the table and is released; nothing for a bad id.
    void removeJoint(int id) { _joints.remove(id); }
    // After the break event: removes the joint when it is still the one under
    // the id and its remove-on-break flag is set.
    void removeBrokenJoint(int id, const QuvPhysicsJoint* broken);

    // Drops the ids of dead nodes of the current context from answers.
    static void dropDeadNodes(QuvIntersectInfo& result);
    static void dropDeadNodes(std::list<QuvIntersectInfo>& results);
    static void dropDeadNodes(std::list<int>& nodeIds);

private:
    std::string _pendingName;
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    osg::ref_ptr<QuvPhysicsEngine> _engine;
    osg::ref_ptr<QuvPhysicsCallbackImplementation> _callback;
    std::set<osg::ref_ptr<QuvNode>> _bodies;
    QuvIDTable<QuvPhysicsJoint> _joints;
};
