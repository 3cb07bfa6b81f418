// A node's physics body: what a new body is told, the switches and the
// node's visibility, placement both ways in the parent and the world frame,
// the pass-through members, the shape members, and Reset.

#include "scene/QuvNode.h"
#include "scene/QuvTransform.h"
#include "tests/scene/PhysicsFakes.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

using quvtest::call;
using quvtest::CallLog;
using quvtest::context;
using quvtest::engine;
using quvtest::FakeBody;

QuvNode& node(int id) { return *context().nodes.get(id); }

// A node with a unit cube as its model and a recording body.
struct BodyNode : quvtest::NodeWithBody
{
    BodyNode() : NodeWithBody(quvtest::unitCube("cube")) {}
};

TEST(NodePhysics, ANewBodyStartsWithTheNodesIdPlacementAndRecordedSwitches)
{
    BodyNode b;
    b.n().SetPosition(1.0f, 2.0f, 3.0f, 0);
    b.n().EnablePhysics(false);
    b.n().EnableDynamics(false);
    b.n().EnableContacts(false);
    b.n().EnableCollideEvent(true);
    EXPECT_EQ(nullptr, b.n().GetPhysicsNode());

    b.n().SetPhysicsNode(b.body.get());
    EXPECT_EQ(b.body.get(), b.n().GetPhysicsNode());
    EXPECT_EQ(2, b.body->referenceCount());
    const CallLog expected = {call("setNodeId", b.id),         call("setPosition", 1, 2, 3),
                              call("setOrientation", 0, 0, 0, 1), call("setEnabled", false),
                              call("setDynamics", false),      call("setContacts", false),
                              call("setCollideEvents", true)};
    EXPECT_EQ(expected, b.body->log);
    EXPECT_FALSE(b.n().hasPhysicsAncestors());
}

TEST(NodePhysics, TheBodyIsEnabledOnlyWhileTheNodeIsVisibleActiveAndSwitchedOn)
{
    BodyNode b;
    b.attach();
    const std::string off = call("setEnabled", false), on = call("setEnabled", true);
    struct Step
    {
        const char* what;
        std::function<void(QuvNode&)> act;
        std::string told;
    };
    const std::vector<Step> steps = {
        {"hide", [](QuvNode& n) { n.SetVisible(0, "", 0); }, off},
        {"switch on while hidden", [](QuvNode& n) { n.EnablePhysics(true); }, off},
        {"show", [](QuvNode& n) { n.SetVisible(1, "", 0); }, on},
        {"deactivate", [](QuvNode& n) { n.SetObjectActive(false); }, off},
        {"activate", [](QuvNode& n) { n.SetObjectActive(true); }, on},
        {"switch off", [](QuvNode& n) { n.EnablePhysics(false); }, off},
    };
    for (const Step& step : steps)
    {
        b.body->log.clear();
        step.act(b.n());
        EXPECT_EQ(CallLog{step.told}, b.body->log) << step.what;
    }
}

TEST(NodePhysics, UnderAnotherEngineNodeTheBodyTradesWorldPlacementAndBackUnderTheSceneParentPlacement)
{
    const int parent = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(parent, 5.0f, 0.0f, 0.0f, 0);
    BodyNode b;
    b.n().SetPosition(1.0f, 0.0f, -2.0f, 0);
    b.attach();

    engine().Node_SetParent(b.id, parent, 0, "");
    EXPECT_TRUE(b.n().hasPhysicsAncestors());
    b.body->log.clear();
    engine().Node_SetTranslation(parent, 7.0f, 0.0f, 0.0f, 0);
    QuvNode::updatePhysicsNodesWithParents();
    EXPECT_EQ(call("setPosition", 8, 0, -2), b.body->log.at(0));

    // The body's world pose comes back as the node's world pose.
    b.body->pose[0] = 10.0f;
    b.body->pose[2] = 1.0f;
    EXPECT_TRUE(b.n().UpdateFromPhysics());
    float p[3];
    b.n().GetPosition(p, 0);
    EXPECT_FLOAT_EQ(3.0f, p[0]);
    EXPECT_FLOAT_EQ(1.0f, p[2]);

    engine().Node_SetParent(b.id, -1, 0, "");
    EXPECT_FALSE(b.n().hasPhysicsAncestors());
    b.body->log.clear();
    QuvNode::updatePhysicsNodesWithParents();
    EXPECT_TRUE(b.body->log.empty());
    b.n().UpdatePhysicsPos();
    EXPECT_EQ(CallLog{call("setPosition", 3, 0, 1)}, b.body->log);
    engine().Node_Remove(parent, true);
}

TEST(NodePhysics, PlacementTravelsInTheFacadeFrameAndAnIdleBodyLeavesTheNode)
{
    BodyNode b;
    b.attach();
    // Node to body: position (x, y, -z) and quaternion (-x, -y, z, w) of the
    // scene graph's values.
    b.n().getTransform()->setPosition(1.0f, 2.0f, 3.0f, 0);
    b.n().getTransform()->setRotation(osg::Quat(0.6, 0.0, 0.0, 0.8), 0);
    b.n().UpdatePhysicsPos();
    b.n().UpdatePhysicsRot();
    b.n().UpdatePhysicsMatrix();
    const CallLog expected = {call("setPosition", 1, 2, -3), call("setOrientation", -0.6f, -0.0f, 0, 0.8f),
                              call("setPosition", 1, 2, -3), call("setOrientation", -0.6f, 0, 0, 0.8f)};
    EXPECT_EQ(expected, b.body->log);

    // Body to node, the other way round; not while the body needs no sync.
    b.body->pose[0] = 4.0f, b.body->pose[1] = 5.0f, b.body->pose[2] = 6.0f;
    b.body->orientation[1] = 0.6f, b.body->orientation[3] = 0.8f;
    b.body->sync = false;
    EXPECT_FALSE(b.n().UpdateFromPhysics());
    EXPECT_EQ(osg::Vec3f(1.0f, 2.0f, 3.0f), b.n().getTransform()->getPosition(0));
    b.body->sync = true;
    EXPECT_TRUE(b.n().UpdateFromPhysics());
    EXPECT_EQ(osg::Vec3f(4.0f, 5.0f, -6.0f), b.n().getTransform()->getPosition(0));
    const osg::Quat q = b.n().getTransform()->getRotation(0);
    EXPECT_NEAR(-0.6, q.y(), 1e-6);
    EXPECT_NEAR(0.8, q.w(), 1e-6);

    b.n().SetPhysicsNode(nullptr);
    EXPECT_FALSE(b.n().UpdateFromPhysics());
    EXPECT_EQ(1, b.body->referenceCount());
}

TEST(NodePhysics, VelocitiesForcesAndCommandsPassUnchangedAndNeedABody)
{
    BodyNode b;
    quv::Data record;
    auto all = [&record](QuvNode& n) {
        n.SetLinearVelocity(1, 2, 3, 4);
        n.SetAngularVelocity(5, 6, 7, 8);
        n.ApplyForce(1, 2, 3, 0.5f, 9);
        n.ApplyForceAtPosition(1, 2, 3, 0.5f, 9, 4, 5, 6, 10);
        n.ApplyTorque(3, 2, 1, 0.25f, 11);
        n.CommandPhysics(record);
        n.ResetPhysics();
    };
    all(b.n());
    float out[3] = {-9.0f, -9.0f, -9.0f};
    b.n().GetLinearVelocity(out, 3);
    b.n().GetAngularVelocity(out, 3);
    EXPECT_EQ(-9.0f, out[0]);

    b.attach();
    all(b.n());
    const CallLog expected = {call("setLinearVelocity", 1, 2, 3, 4), call("setAngularVelocity", 5, 6, 7, 8),
                              call("applyForce", 1, 2, 3, 0.5f, 9),
                              call("applyForceAtPosition", 1, 2, 3, 0.5f, 9, 4, 5, 6, 10),
                              call("applyTorque", 3, 2, 1, 0.25f, 11), "command", "reset"};
    EXPECT_EQ(expected, b.body->log);
    b.n().GetLinearVelocity(out, 3);
    EXPECT_EQ(3.0f, out[0]);
    b.n().GetAngularVelocity(out, 3);
    EXPECT_EQ(-3.0f, out[0]);
}

TEST(NodePhysics, ShapeIndicesOutsideTheListAndNodesWithoutABodyAnswerTheDefaults)
{
    BodyNode b;
    quv::Data record;
    EXPECT_EQ(-1, b.n().CollideCustom(record));
    EXPECT_EQ(-1, b.n().GetShapeType(0));
    EXPECT_EQ(0.0f, b.n().GetShapeMaterial(0, 2));
    std::list<int> shapes{7};
    b.n().GetPhysicsShapes(shapes);
    EXPECT_EQ(std::list<int>{7}, shapes);

    b.attach();
    record.setValue("kind", 42);
    EXPECT_EQ(0, b.n().CollideCustom(record));
    EXPECT_EQ(1, b.n().CollidePlane(0, 1, 0, 2));
    EXPECT_EQ(42, b.body->shape(0).record.getValueOr("kind", 0));
    EXPECT_EQ(1, b.body->shape(0).referenceCount());
    EXPECT_EQ(2.0f, b.body->shape(1).record.getValueOr("d", 0.0f));
    b.n().GetPhysicsShapes(shapes);
    EXPECT_EQ((std::list<int>{7, 0, 1}), shapes);

    for (int index : {-1, 2})
    {
        EXPECT_EQ(-1, b.n().GetShapeType(index)) << index;
        EXPECT_EQ(0.0f, b.n().GetShapeMaterial(index, 2)) << index;
        float out[4] = {-9, -9, -9, -9};
        b.n().GetShapePosition(index, out);
        b.n().GetShapeRotation(index, out);
        EXPECT_EQ(-9.0f, out[0]);
        b.n().SetShapePosition(index, 1, 2, 3);
        b.n().CommandShape(index, record);
    }
    EXPECT_TRUE(b.body->shape(0).log.empty());
    EXPECT_TRUE(b.body->shape(1).log.empty());

    EXPECT_EQ(6, b.n().GetShapeType(0));
    EXPECT_EQ(2, b.n().GetShapeType(1));
    EXPECT_EQ(1.0f, b.n().GetShapeMaterial(1, 2));
    b.n().SetShapePosition(1, 1, 2, 3);
    b.n().SetShapeRotation(1, 0, 0, 0, 1);
    b.n().SetShapeMaterial(1, 3, 0.5f);
    b.n().CommandShape(1, record);
    const CallLog expected = {call("setPosition", 1, 2, 3), call("setRotation", 0, 0, 0, 1),
                              call("setMaterial", 3, 0.5f), "command"};
    EXPECT_EQ(expected, b.body->shape(1).log);

    b.body->refuseShapes = true;
    EXPECT_EQ(-1, b.n().CollideCustom(record));
    EXPECT_EQ(2u, b.body->shapes.size());
}

TEST(NodePhysics, ResetHandsTheBodyBackAndLeavesTheRegistry)
{
    const int parent = engine().AddGroup(0, -1);
    BodyNode b;
    engine().Node_SetParent(b.id, parent, 0, "");
    b.n().EnablePhysics(false);
    b.attach();
    ASSERT_TRUE(b.n().hasPhysicsAncestors());

    b.n().Reset();
    EXPECT_EQ(nullptr, b.n().GetPhysicsNode());
    EXPECT_EQ(1, b.body->referenceCount());
    EXPECT_FALSE(b.n().hasPhysicsAncestors());
    // The switches are back at their defaults for the next body.
    b.n().SetPhysicsNode(b.body.get());
    EXPECT_NE(b.body->log.end(), std::find(b.body->log.begin(), b.body->log.end(), call("setEnabled", true)));
    engine().Node_Remove(parent, true);
}

TEST(NodePhysics, ResetHandsBackOnlyItsOwnBodyWhicheverContextIsCurrent)
{
    // A node with a body in a second context, and one of context 0 with the same id.
    const int other = engine().Context_Add();
    engine().Context_Set(other);
    const int id = quvtest::addModel(quvtest::unitCube("there"));
    osg::ref_ptr<QuvNode> there = &node(id);
    osg::ref_ptr<FakeBody> thereBody = new FakeBody;
    there->SetPhysicsNode(thereBody.get());
    engine().Context_Set(0);
    quvtest::drainFreeNodeIds();
    while (!context().nodes.get(id))
        ASSERT_LE(engine().AddGroup(0, -1), id);
    QuvNode& here = node(id);
    osg::ref_ptr<FakeBody> hereBody = new FakeBody;
    here.SetPhysicsNode(hereBody.get());

    there->Reset();
    EXPECT_EQ(nullptr, there->GetPhysicsNode());
    EXPECT_EQ(hereBody.get(), here.GetPhysicsNode()) << "the node of the current context kept its body";

    here.SetPhysicsNode(nullptr);
    engine().Context_Set(other);
    engine().Node_Remove(id, true);
    engine().Context_Set(0);
    engine().Context_Remove(other);
}

} // namespace
