// The linkable over a named transform inside a model: reading and setting it
// in each mode, the cluster forwarding, ignored modes, and its place among
// linkables (links driving it, removal with its node).

#include "core/MatrixUtils.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "render/QuvTransformNodeLinkable.h"
#include "scene/QuvNode.h"
#include "tests/events/LinkCluster.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>

#include <gtest/gtest.h>

#include <array>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using linktest::expectQuat;
using linktest::expectVec3;
using linktest::yaw;

// A node whose model is the given graph.
class ModelNode : public QuvNode
{
public:
    explicit ModelNode(osg::Node* model) { _model = model; }
    int GetType() const override { return 0; }
};

// A model whose sub-transform "door" sits at (0, 1, 2).
class DoorModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        door = new osg::MatrixTransform(osg::Matrixd::translate(0.0, 1.0, 2.0));
        door->setName("door");
        door->addChild(new osg::Geode);
        osg::ref_ptr<osg::Group> model = new osg::Group;
        model->setName("house");
        model->addChild(door.get());
        node = engine().AddNode(new ModelNode(model.get()), 0, -1);
        id = engine().Node_GetTransformLinkable(node, "door");
        ASSERT_GE(id, 0);
        linkable = dynamic_cast<QuvTransformNodeLinkable*>(context().linkables.get(id));
        ASSERT_NE(nullptr, linkable);
    }

    std::array<float, 3> position(int mode)
    {
        std::array<float, 3> p{};
        engine().Linkable_GetPosition(id, 7, p.data(), mode);
        return p;
    }

    osg::ref_ptr<osg::MatrixTransform> door;
    int node = -1;
    int id = -1;
    QuvTransformNodeLinkable* linkable = nullptr;
};

TEST_F(DoorModel, AnswersAsAGenericLinkableStandingForItsNode)
{
    EXPECT_EQ(18, linkable->GetObjectType());
    EXPECT_EQ(7, linkable->getLinkableType());
    EXPECT_EQ(7, engine().Linkable_GetSourceMask(id, 7));
    EXPECT_EQ(7, engine().Linkable_GetDestMask(id, 7));
    EXPECT_EQ(1, linkable->getProxyCount());
    EXPECT_EQ(engine().Linkable_Get(node, 0), linkable->getProxy(3));
    linkable->setProxy(0, nullptr);
    EXPECT_EQ(engine().Linkable_Get(node, 0), engine().ProxyLinkable_GetLinkable(id, 0));
    EXPECT_TRUE(linkable->isProxyFor(engine().Linkable_Get(node, 0)));
    EXPECT_FALSE(linkable->isProxyFor(nullptr));
}

TEST_F(DoorModel, ReadsThePositionInTheFacadeFrame)
{
    const std::array<float, 3> local = position(0);
    expectVec3(local.data(), 0.0f, 1.0f, -2.0f);
    engine().Node_SetTranslation(node, 10.0f, 0.0f, 0.0f, 0);
    const std::array<float, 3> world = position(4);
    expectVec3(world.data(), 10.0f, 1.0f, -2.0f);
    const std::array<float, 3> stillLocal = position(0);
    expectVec3(stillLocal.data(), 0.0f, 1.0f, -2.0f);
}

TEST_F(DoorModel, TwoRelativeYawsOfNinetyDegreesMakeOneHundredEighty)
{
    const osg::Quat quarter = yaw(90.0);
    for (int i = 0; i < 2; ++i)
        engine().Linkable_SetQuat(id, 7, static_cast<float>(quarter.x()), static_cast<float>(quarter.y()),
                                  static_cast<float>(quarter.z()), static_cast<float>(quarter.w()), 1);
    std::array<float, 4> q{};
    engine().Linkable_GetQuat(id, 7, q.data(), 0);
    expectQuat(q.data(), yaw(180.0));
    EXPECT_NEAR(1.0, door->getMatrix().getTrans().y(), 1e-9);
    EXPECT_NEAR(2.0, door->getMatrix().getTrans().z(), 1e-9);
}

TEST_F(DoorModel, PositionModesSetAddOrAddInTheLocalFrame)
{
    engine().Linkable_SetPosition(id, 7, 1.0f, 0.0f, 0.0f, 1);
    expectVec3(position(0).data(), 1.0f, 1.0f, -2.0f);
    engine().Linkable_SetPosition(id, 7, 3.0f, 4.0f, 5.0f, 0);
    expectVec3(position(0).data(), 3.0f, 4.0f, 5.0f);
    // Turned a quarter about y, a local +x step moves along the facade's +z.
    const osg::Quat quarter = yaw(90.0);
    engine().Linkable_SetQuat(id, 7, static_cast<float>(quarter.x()), static_cast<float>(quarter.y()),
                              static_cast<float>(quarter.z()), static_cast<float>(quarter.w()), 0);
    engine().Linkable_SetPosition(id, 7, 1.0f, 0.0f, 0.0f, 2);
    const osg::Vec3d step = osg::Quat(-quarter.x(), -quarter.y(), quarter.z(), quarter.w()) * osg::Vec3d(1.0, 0.0, 0.0);
    expectVec3(position(0).data(), static_cast<float>(3.0 + step.x()), static_cast<float>(4.0 + step.y()),
               static_cast<float>(5.0 - step.z()));
}

TEST_F(DoorModel, ScaleModesSetOrMultiply)
{
    engine().Linkable_SetScale(id, 7, 2.0f, 2.0f, 2.0f, 0);
    engine().Linkable_SetScale(id, 7, 1.5f, 1.0f, 1.0f, 1);
    std::array<float, 3> s{};
    engine().Linkable_GetScale(id, 7, s.data(), 0);
    expectVec3(s.data(), 3.0f, 2.0f, 2.0f);
    expectVec3(position(0).data(), 0.0f, 1.0f, -2.0f);
}

TEST_F(DoorModel, MatrixRoundTripsInTheFacadeFrame)
{
    osg::Matrixf m = osg::Matrixf::rotate(yaw(40.0));
    m.setTrans(1.0f, 2.0f, 3.0f);
    engine().Linkable_SetMatrix(id, 7, m.ptr(), 0);
    std::array<float, 16> back{};
    engine().Linkable_GetMatrix(id, 7, back.data(), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.ptr()[i], back[i], 1e-5f) << i;
    EXPECT_NEAR(-3.0, door->getMatrix().getTrans().z(), 1e-6);
}

TEST_F(DoorModel, ModesAboveFiveSetNothing)
{
    const osg::Matrixd before = door->getMatrix();
    engine().Linkable_SetPosition(id, 7, 9.0f, 9.0f, 9.0f, 6);
    engine().Linkable_SetQuat(id, 7, 0.0f, 1.0f, 0.0f, 0.0f, 6);
    engine().Linkable_SetScale(id, 7, 3.0f, 3.0f, 3.0f, 7);
    const osg::Matrixf m = osg::Matrixf::translate(5.0f, 5.0f, 5.0f);
    EXPECT_FALSE(linkable->setMatrix(m.ptr(), 6));
    EXPECT_TRUE(linkable->setMatrix(m.ptr(), 5));
    EXPECT_NE(before, door->getMatrix());
    door->setMatrix(before);
    engine().Linkable_SetMatrix(id, 7, m.ptr(), 6);
    EXPECT_EQ(before, door->getMatrix());
}

TEST_F(DoorModel, WithApplyLocallyClearedASetIsOnlyForwarded)
{
    osg::ref_ptr<linktest::LinkCluster> cluster = new linktest::LinkCluster;
    engine().Cluster_SetHandler(cluster.get());
    QuvGlobalState::get().applyLocally = false;
    engine().Linkable_SetPosition(id, 7, 5.0f, 6.0f, 7.0f, 4);
    QuvGlobalState::get().applyLocally = true;
    engine().Cluster_SetHandler(nullptr);

    ASSERT_EQ(1u, cluster->matrices.size());
    const linktest::LinkCluster::NodeMatrix& sent = cluster->matrices[0];
    EXPECT_EQ(node, sent.node);
    EXPECT_EQ("door", sent.name);
    EXPECT_EQ(4, sent.mode);
    EXPECT_NEAR(5.0, sent.matrix.getTrans().x(), 1e-5);
    EXPECT_NEAR(6.0, sent.matrix.getTrans().y(), 1e-5);
    EXPECT_NEAR(7.0, sent.matrix.getTrans().z(), 1e-5);
    EXPECT_EQ(osg::Matrixd::translate(0.0, 1.0, 2.0), door->getMatrix());

    engine().Cluster_SetHandler(cluster.get());
    engine().Linkable_SetPosition(id, 7, 5.0f, 6.0f, 7.0f, 0);
    engine().Cluster_SetHandler(nullptr);
    EXPECT_EQ(2u, cluster->matrices.size());
    EXPECT_EQ(2, cluster->matrices[1].mode);
    EXPECT_NEAR(-7.0, door->getMatrix().getTrans().z(), 1e-6);
}

TEST_F(DoorModel, LinksDriveItAndRunWhenItIsRead)
{
    osg::ref_ptr<linktest::CountingLinkable> source = new linktest::CountingLinkable;
    source->position[0] = 4.0f;
    engine().Link_Create(source.get(), linkable, 0);
    EXPECT_EQ(1, linkable->getNumHandlers());
    expectVec3(position(0).data(), 4.0f, 0.0f, 0.0f);
}

TEST_F(DoorModel, RemovingTheNodeRemovesTheLinkable)
{
    engine().Node_Remove(node, false);
    EXPECT_EQ(nullptr, context().linkables.get(id));
}

TEST_F(DoorModel, AMissingNameReadsIdentityAndSetsNothing)
{
    osg::ref_ptr<QuvTransformNodeLinkable> missing =
        new QuvTransformNodeLinkable(dynamic_cast<QuvNode*>(engine().Linkable_Get(node, 0)), "window");
    quvtest::NotifyCapture log(osg::WARN);
    float p[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(missing->getPosition(p, 0));
    expectVec3(p, 0.0f, 0.0f, 0.0f);
    missing->setPosition(1.0f, 1.0f, 1.0f, 0);
    EXPECT_EQ((std::vector<std::string>{"** WARNING: Could not find subchild with name: 'window'",
                                        "** WARNING: Could not find subchild with name: 'window'",
                                        "** WARNING: Could not find subchild transform with name: 'window'"}),
              log.lines());
}

} // namespace
