#pragma once
// A physics body and shape that record every call the node makes, in the
// order made, as text ("setEnabled 0", "setPosition 1 2 3"), and answer from
// values the test sets. They stand where the physics engine plug-in's would.

#include "core/Data.h"
#include "events/physics/QuvPhysicsNode.h"
#include "scene/QuvNode.h"
#include "tests/scene/SceneEngine.h"

#include <sstream>
#include <string>
#include <vector>

namespace quvtest {

using CallLog = std::vector<std::string>;

// "name a b c" for the values; a negative zero reads as 0.
template <class... Values>
std::string call(const std::string& name, Values... values)
{
    std::ostringstream out;
    out << name;
    ((out << ' ' << (values + Values())), ...);
    return out.str();
}

class FakeShape : public QuvPhysicsShape
{
public:
    FakeShape(int kind, const quv::Data& record) : kind(kind), record(record) {}

    int getType() override { return kind; }
    void setPosition(float x, float y, float z) override { log.push_back(call("setPosition", x, y, z)); }
    void getPosition(float* out) override { out[0] = 1.0f, out[1] = 2.0f, out[2] = 3.0f; }
    void setRotation(float x, float y, float z, float w) override { log.push_back(call("setRotation", x, y, z, w)); }
    void getRotation(float* out) override { out[0] = 0.0f, out[1] = 0.0f, out[2] = 0.0f, out[3] = 1.0f; }
    void setMaterial(int property, float value) override { log.push_back(call("setMaterial", property, value)); }
    float getMaterial(int property) override { return 0.5f * static_cast<float>(property); }
    void command(quv::Data&) override { log.push_back("command"); }

    int kind;
    quv::Data record;
    CallLog log;
};

class FakeBody : public QuvPhysicsNode
{
public:
    void setNodeId(int id) override { log.push_back(call("setNodeId", id)); }
    int getNodeId() override { return -1; }
    void reset() override { log.push_back("reset"); }
    bool needsSync() override { return sync; }
    void setCollideEvents(bool on) override { log.push_back(call("setCollideEvents", on)); }
    bool getCollideEvents() override { return false; }
    void setEnabled(bool on) override { log.push_back(call("setEnabled", on)); }
    bool getEnabled() override { return false; }
    void setDynamics(bool on) override { log.push_back(call("setDynamics", on)); }
    bool getDynamics() override { return false; }
    void setContacts(bool on) override { log.push_back(call("setContacts", on)); }
    bool getContacts() override { return false; }
    void setPosition(float x, float y, float z) override { log.push_back(call("setPosition", x, y, z)); }
    void getPosition(float* out) override { out[0] = pose[0], out[1] = pose[1], out[2] = pose[2]; }
    void setOrientation(float x, float y, float z, float w) override
    {
        log.push_back(call("setOrientation", x, y, z, w));
    }
    void getOrientation(float* out) override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = orientation[i];
    }
    void setLinearVelocity(float x, float y, float z, int flag) override
    {
        log.push_back(call("setLinearVelocity", x, y, z, flag));
    }
    void getLinearVelocity(float* out, int flag) override { out[0] = static_cast<float>(flag); }
    void setAngularVelocity(float x, float y, float z, int flag) override
    {
        log.push_back(call("setAngularVelocity", x, y, z, flag));
    }
    void getAngularVelocity(float* out, int flag) override { out[0] = static_cast<float>(-flag); }
    void applyForce(float x, float y, float z, float duration, int flag) override
    {
        log.push_back(call("applyForce", x, y, z, duration, flag));
    }
    void applyForceAtPosition(float x, float y, float z, float duration, int flag, float px, float py, float pz,
                              int positionFlag) override
    {
        log.push_back(call("applyForceAtPosition", x, y, z, duration, flag, px, py, pz, positionFlag));
    }
    void applyTorque(float x, float y, float z, float duration, int flag) override
    {
        log.push_back(call("applyTorque", x, y, z, duration, flag));
    }
    void command(quv::Data&) override { log.push_back("command"); }
    // A shape with the caller's reference, as the plug-in interface says;
    // none while refusing.
    QuvPhysicsShape* createShape(int kind, quv::Data& record) override
    {
        log.push_back(call("createShape", kind));
        if (refuseShapes)
            return nullptr;
        auto* shape = new FakeShape(kind, record);
        shape->ref();
        return shape;
    }

    // The shape at the index as the fake it is.
    FakeShape& shape(std::size_t index) { return static_cast<FakeShape&>(*shapes.at(index)); }

    bool sync = true;
    bool refuseShapes = false;
    float pose[3] = {0.0f, 0.0f, 0.0f};
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    CallLog log;
};

// A node of scene 0 over the model, removed again at the end, with a
// recording body that starts with an empty log once attached.
struct NodeWithBody
{
    explicit NodeWithBody(osg::Node* model) : id(addModel(model)), body(new FakeBody) {}
    ~NodeWithBody() { engine().Node_Remove(id, true); }
    QuvNode& n() const { return *context().nodes.get(id); }
    void attach()
    {
        n().SetPhysicsNode(body.get());
        body->log.clear();
    }
    // The shape added last.
    FakeShape& last() { return body->shape(body->shapes.size() - 1); }

    int id;
    osg::ref_ptr<FakeBody> body;
};

} // namespace quvtest
