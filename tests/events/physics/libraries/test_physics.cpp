// A fake physics engine for the host tests: bodies with shapes fall under
// gravity in steps of 0.1 s per update, a body that falls below y = 0 reports
// the contact once, joints break on command. Every entry call appends a line
// to the plug-in log. Settings from the
// environment: QUV_TEST_PHYSICS_CREATE=0 makes CreatePhysicsEngine answer
// null, QUV_TEST_PHYSICS_INIT=0 makes init fail. TEST_PHYSICS_NO_CREATE
// builds a variant without the entry point.

#include "core/Data.h"
#include "core/Event.h"
#include "events/physics/QuvCollideEvent.h"
#include "events/physics/QuvPhysicsNode.h"
#include "scene/QuvIntersectInfo.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <vector>

namespace {

class FakeEngine;

class FakeShape : public QuvPhysicsShape
{
public:
    explicit FakeShape(int kind) : _kind(kind) {}
    int getType() override { return _kind; }
    void setPosition(float x, float y, float z) override { _position[0] = x, _position[1] = y, _position[2] = z; }
    void getPosition(float* out) override { std::copy_n(_position, 3, out); }
    void setRotation(float x, float y, float z, float w) override
    {
        _rotation[0] = x, _rotation[1] = y, _rotation[2] = z, _rotation[3] = w;
    }
    void getRotation(float* out) override { std::copy_n(_rotation, 4, out); }
    void setMaterial(int property, float value) override { _material[property] = value; }
    float getMaterial(int property) override { return _material[property]; }
    void command(quv::Data&) override { pluginLog("shape command"); }

private:
    int _kind;
    float _position[3] = {0.0f, 0.0f, 0.0f};
    float _rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::map<int, float> _material;
};

class FakeBody : public QuvPhysicsNode
{
public:
    explicit FakeBody(FakeEngine* engine);
    ~FakeBody() override;

    void setNodeId(int id) override
    {
        pluginLog("body setNodeId %d", id);
        nodeId = id;
    }
    int getNodeId() override { return nodeId; }
    void reset() override { pluginLog("body reset %d", nodeId); }
    bool needsSync() override
    {
        pluginLog("body needsSync %d", nodeId);
        return moved;
    }
    void setCollideEvents(bool) override {}
    bool getCollideEvents() override { return false; }
    void setEnabled(bool enable) override { enabled = enable; }
    bool getEnabled() override { return enabled; }
    void setDynamics(bool enable) override { dynamics = enable; }
    bool getDynamics() override { return dynamics; }
    void setContacts(bool) override {}
    bool getContacts() override { return true; }
    void setPosition(float x, float y, float z) override
    {
        pluginLog("body setPosition %d", nodeId);
        position[0] = x, position[1] = y, position[2] = z;
        below = y < 0.0f;
    }
    void getPosition(float* out) override
    {
        pluginLog("body getPosition %d", nodeId);
        std::copy_n(position, 3, out);
    }
    void setOrientation(float x, float y, float z, float w) override
    {
        pluginLog("body setOrientation %d", nodeId);
        orientation[0] = x, orientation[1] = y, orientation[2] = z, orientation[3] = w;
    }
    void getOrientation(float* out) override
    {
        pluginLog("body getOrientation %d", nodeId);
        std::copy_n(orientation, 4, out);
    }
    void setLinearVelocity(float x, float y, float z, int) override { velocity[0] = x, velocity[1] = y, velocity[2] = z; }
    void getLinearVelocity(float* out, int) override { std::copy_n(velocity, 3, out); }
    void setAngularVelocity(float, float, float, int) override {}
    void getAngularVelocity(float*, int) override {}
    void applyForce(float, float, float, float, int) override {}
    void applyForceAtPosition(float, float, float, float, int, float, float, float, int) override {}
    void applyTorque(float, float, float, float, int) override {}
    void command(quv::Data&) override { pluginLog("body command %d", nodeId); }
    QuvPhysicsShape* createShape(int kind, quv::Data&) override
    {
        pluginLog("body createShape %d kind=%d", nodeId, kind);
        QuvPhysicsShape* shape = new FakeShape(kind);
        shape->ref();
        return shape;
    }

    FakeEngine* engine;
    int nodeId = -1;
    bool enabled = true;
    bool dynamics = true;
    bool moved = false;
    bool below = false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
};

class FakeJoint : public QuvPhysicsJoint
{
public:
    explicit FakeJoint(FakeEngine* engine);
    ~FakeJoint() override;

    void setId(int value) override
    {
        pluginLog("joint setId %d", value);
        id = value;
    }
    int getId() override { return id; }
    void reset() override { pluginLog("joint reset %d", id); }
    void setEnabled(bool enable) override { enabled = enable; }
    bool getEnabled() override { return enabled; }
    void setCollide(bool enable) override { collide = enable; }
    bool getCollide() override { return collide; }
    void setPosition(float x, float y, float z, bool flag) override
    {
        pluginLog("joint setPosition %d flag=%d", id, flag ? 1 : 0);
        position[0] = x, position[1] = y, position[2] = z;
    }
    void getPosition(float* out) override { std::copy_n(position, 3, out); }
    void setAxis(int, float x, float y, float z) override { axis[0] = x, axis[1] = y, axis[2] = z; }
    void getAxis(int, float* out) override { std::copy_n(axis, 3, out); }
    void setAxisParam(int, int, float value) override { axisParam = value; }
    float getAxisParam(int, int) override { return axisParam; }
    void setAxisLimit(int, float lowValue, float highValue) override { low = lowValue, high = highValue; }
    float getAxisLimitLow(int) override { return low; }
    float getAxisLimitHigh(int) override { return high; }
    void setBreakMode(int mode, float breakThreshold, float accumulatedThreshold) override
    {
        pluginLog("joint setBreakMode %d mode=%d remove=%d", id, mode, removeOnBreak ? 1 : 0);
        breakMode = mode, breakThresh = breakThreshold, accumThresh = accumulatedThreshold;
    }
    int getBreakMode() override { return breakMode; }
    float getBreakThresh() override { return breakThresh; }
    float getAccumThresh() override { return accumThresh; }
    float getAccumDamage() override { return 0.5f; }
    void command(quv::Data&) override { pluginLog("joint command %d", id); }

    FakeEngine* engine;
    int id = -1;
    bool enabled = true;
    bool collide = false;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float axis[3] = {0.0f, 0.0f, 0.0f};
    float axisParam = 0.0f;
    float low = -2.0f;
    float high = 2.0f;
    int breakMode = 0;
    float breakThresh = 0.0f;
    float accumThresh = 0.0f;
};

int nodeIdOf(QuvPhysicsNode* body)
{
    return body ? body->getNodeId() : -1;
}

class FakeEngine : public QuvPhysicsEngine
{
public:
    ~FakeEngine() override
    {
        pluginLog("~engine");
        for (FakeBody* body : bodies)
            body->engine = nullptr;
        for (FakeJoint* joint : joints)
            joint->engine = nullptr;
    }

    const char* name() override
    {
        pluginLog("name");
        return "Test physics";
    }
    bool init(quv::Data& data) override
    {
        const bool succeed = pluginSetting("QUV_TEST_PHYSICS_INIT", 1) != 0;
        pluginLog("init callback=%d", data.getValue<QuvPhysicsCallback*>("callback") ? 1 : 0);
        callback = data.getValueOr<QuvPhysicsCallback*>("callback", nullptr);
        return succeed;
    }
    // Moves the bodies first; the callbacks come last, when nothing of a body
    // is read any more (a handler may release bodies, joints or the engine).
    void update(const quv::Event&) override
    {
        pluginLog("update");
        // A fixed step, so that tests count frames rather than time.
        const float dt = 0.1f;
        std::vector<int> fell;
        for (FakeBody* body : bodies)
        {
            body->moved = body->enabled && body->dynamics && !body->shapes.empty();
            if (!body->moved)
                continue;
            for (int i = 0; i < 3; ++i)
            {
                body->velocity[i] += gravity[i] * dt;
                body->position[i] += body->velocity[i] * dt;
            }
            if (body->position[1] < 0.0f && !body->below)
                fell.push_back(body->nodeId);
            body->below = body->position[1] < 0.0f;
        }
        std::deque<QuvCollideEvent> contacts;
        for (int id : fell)
        {
            QuvCollideEvent contact;
            contact.firstId = id;
            contacts.push_back(contact);
        }
        std::vector<int> breaking;
        breaking.swap(pendingBreaks);
        if (callback && callback->wantsCollideBegin())
            for (QuvCollideEvent& contact : contacts)
            {
                pluginLog("collideBegin %d", contact.firstId);
                callback->collideBegin(&contact);
            }
        for (int id : breaking)
        {
            pluginLog("jointBroken %d", id);
            if (callback)
                callback->jointBroken(id);
        }
    }
    void setEnabled(bool enable) override
    {
        pluginLog("setEnabled %d", enable ? 1 : 0);
        enabled = enable;
    }
    bool isEnabled() override
    {
        pluginLog("isEnabled");
        return enabled;
    }
    void setGravity(float x, float y, float z) override
    {
        pluginLog("setGravity");
        gravity[0] = x, gravity[1] = y, gravity[2] = z;
    }
    void getGravity(float* out) override { std::copy_n(gravity, 3, out); }
    QuvPhysicsNode* createNode(quv::Data& data) override
    {
        const int mode = data.getValueOr<int>("mode", -1);
        const char* file = data.getValueOr<const char*>("file", nullptr);
        pluginLog("createNode mode=%d source=%d file=%s", mode,
                  nodeIdOf(data.getValueOr<QuvPhysicsNode*>("node", nullptr)), file ? file : "-");
        if (mode == 2 && !file)
            return nullptr;
        FakeBody* body = new FakeBody(this);
        if (QuvPhysicsNode* source = data.getValueOr<QuvPhysicsNode*>("node", nullptr))
            for (const osg::ref_ptr<QuvPhysicsShape>& shape : source->shapes)
                body->shapes.push_back(new FakeShape(shape->getType()));
        return body;
    }
    QuvPhysicsJoint* createJoint(QuvPhysicsNode* first, QuvPhysicsNode* second, quv::Data&) override
    {
        pluginLog("createJoint first=%d second=%d", nodeIdOf(first), nodeIdOf(second));
        FakeJoint* joint = new FakeJoint(this);
        joint->first = first;
        joint->second = second;
        return joint;
    }
    void intersectLine(float x1, float y1, float z1, float x2, float y2, float z2, QuvIntersectInfo& result) override
    {
        pluginLog("intersectLine");
        std::list<QuvIntersectInfo> hits;
        intersectLineAll(x1, y1, z1, x2, y2, z2, hits);
        if (!hits.empty())
            result = hits.front();
    }
    // Bodies within 0.5 of the segment, nearest first, then the extra hit.
    void intersectLineAll(float x1, float y1, float z1, float x2, float y2, float z2,
                          std::list<QuvIntersectInfo>& results) override
    {
        pluginLog("intersectLineAll");
        const float d[3] = {x2 - x1, y2 - y1, z2 - z1};
        const float length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        std::multimap<float, FakeBody*> near;
        for (FakeBody* body : bodies)
        {
            const float v[3] = {body->position[0] - x1, body->position[1] - y1, body->position[2] - z1};
            float t = length2 > 0.0f ? (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length2 : 0.0f;
            t = std::min(1.0f, std::max(0.0f, t));
            float distance2 = 0.0f;
            for (int i = 0; i < 3; ++i)
                distance2 += (v[i] - t * d[i]) * (v[i] - t * d[i]);
            if (distance2 <= 0.25f)
                near.emplace(t, body);
        }
        for (const auto& hit : near)
            results.push_back(hitOn(hit.second->nodeId, hit.second->position));
        if (extraHit >= 0)
            results.push_back(hitOn(extraHit, gravity));
    }
    // Other bodies within 1 of the body, then the extra hit.
    void intersectNode(QuvPhysicsNode* body, std::list<int>& nodeIds) override
    {
        pluginLog("intersectNode %d", nodeIdOf(body));
        const FakeBody* self = static_cast<FakeBody*>(body);
        for (FakeBody* other : bodies)
        {
            if (other == self)
                continue;
            float distance2 = 0.0f;
            for (int i = 0; i < 3; ++i)
                distance2 += (other->position[i] - self->position[i]) * (other->position[i] - self->position[i]);
            if (distance2 <= 1.0f)
                nodeIds.push_back(other->nodeId);
        }
        if (extraHit >= 0)
            nodeIds.push_back(extraHit);
    }
    // "break": the joint of the id breaks at the next update; "extraHit": a
    // node id every intersection also reports (-1 for none).
    void command(quv::Data& data) override
    {
        pluginLog("command");
        if (const int* id = data.getValue<int>("break"))
            pendingBreaks.push_back(*id);
        if (const int* id = data.getValue<int>("extraHit"))
            extraHit = *id;
    }

    static QuvIntersectInfo hitOn(int nodeId, const float* point)
    {
        QuvIntersectInfo hit;
        hit.valid = true;
        hit.nodeId = nodeId;
        std::copy_n(point, 3, hit.point);
        return hit;
    }

    QuvPhysicsCallback* callback = nullptr;
    bool enabled = true;
    float gravity[3] = {0.0f, -10.0f, 0.0f};
    int extraHit = -1;
    std::vector<int> pendingBreaks;
    std::vector<FakeBody*> bodies;
    std::vector<FakeJoint*> joints;
};

FakeBody::FakeBody(FakeEngine* owner) : engine(owner)
{
    engine->bodies.push_back(this);
}

FakeBody::~FakeBody()
{
    pluginLog("~body %d", nodeId);
    if (engine)
        engine->bodies.erase(std::find(engine->bodies.begin(), engine->bodies.end(), this));
}

FakeJoint::FakeJoint(FakeEngine* owner) : engine(owner)
{
    engine->joints.push_back(this);
}

FakeJoint::~FakeJoint()
{
    pluginLog("~joint %d", id);
    if (engine)
        engine->joints.erase(std::find(engine->joints.begin(), engine->joints.end(), this));
}

__attribute__((destructor)) void libraryUnloaded()
{
    pluginLog("unload");
}

} // namespace

#ifndef TEST_PHYSICS_NO_CREATE
extern "C" __attribute__((visibility("default"))) QuvPhysicsEngine* CreatePhysicsEngine()
{
    pluginLog("CreatePhysicsEngine");
    if (pluginSetting("QUV_TEST_PHYSICS_CREATE", 1) == 0)
        return nullptr;
    return new FakeEngine;
}
#endif
