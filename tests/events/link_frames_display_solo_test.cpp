// Links and users through real frames: the engine's window on an X server of
// the test program's own, frames run as the script bridge runs them.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvUser.h"
#include "scene/QuvNode.h"
#include "tests/events/LinkCluster.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Quat>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using linktest::expectQuat;
using linktest::yaw;

class LinkFrames : public quvtest::RunningWindowTest
{
protected:
    void frame() { quvtest::frame(engine()); }
};

TEST_F(LinkFrames, TheFramesUpdateEventPutsTheDestinationAtTheSourcePose)
{
    const int a = engine().AddGroup(0, -1);
    const int b = engine().AddGroup(0, -1);
    const osg::Quat turn = yaw(30.0);
    engine().Node_SetTranslation(a, 1.0f, 2.0f, 3.0f, 0);
    engine().Node_SetRotationQuat(a, static_cast<float>(turn.x()), static_cast<float>(turn.y()),
                                  static_cast<float>(turn.z()), static_cast<float>(turn.w()), 0);
    ASSERT_GE(engine().Link_Create(engine().Linkable_Get(a, 0), engine().Linkable_Get(b, 0), 0), 0);

    QuvTransform* target = context().nodes.get(b)->getTransform();
    EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, 0.0f), target->getTranslationValue());
    frame();
    // The transform stores the scene graph's frame: z and the quaternion's x, y negated.
    const osg::Vec3f t = target->getTranslationValue();
    EXPECT_NEAR(1.0f, t.x(), 1e-5f);
    EXPECT_NEAR(2.0f, t.y(), 1e-5f);
    EXPECT_NEAR(-3.0f, t.z(), 1e-5f);
    const osg::Quat r = target->getRotationValue();
    const float stored[4] = {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.z()),
                             static_cast<float>(r.w())};
    expectQuat(stored, osg::Quat(-turn.x(), -turn.y(), turn.z(), turn.w()));

    engine().Node_SetTranslation(a, 4.0f, 0.0f, 0.0f, 0);
    frame();
    EXPECT_NEAR(4.0f, target->getTranslationValue().x(), 1e-5f);
}

TEST_F(LinkFrames, EachFrameSendsTheUserStateAndMovesTrackedTransforms)
{
    osg::ref_ptr<linktest::LinkCluster> cluster = new linktest::LinkCluster;
    engine().Cluster_SetHandler(cluster.get());
    const int main = engine().User_GetMain();
    osg::ref_ptr<linktest::CountingLinkable> head = new linktest::CountingLinkable;
    head->position[2] = 2.0f;
    engine().User_SetTracker(main, "head", head.get(), 0);
    frame();
    frame();
    engine().Cluster_SetHandler(nullptr);

    int sent = 0;
    for (const auto& state : cluster->states)
        if (state.first == static_cast<unsigned>(main))
        {
            ++sent;
            EXPECT_EQ(84u, state.second.size());
        }
    EXPECT_EQ(2, sent);
    auto* user = dynamic_cast<QuvUser*>(context().nodes.get(main));
    ASSERT_NE(nullptr, user);
    const auto& trackers = user->getUserData().getTrackers();
    EXPECT_NEAR(-2.0, trackers.at("head")->getTransform()->getMatrix().getTrans().z(), 1e-6);
}

} // namespace
