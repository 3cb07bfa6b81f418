// The animation members of nodes over transforms driven by animation-path
// callbacks: which animations a name and flags select, getters answering for
// the first and setters acting on all, and the path's time, frames, state,
// loop mode and speed.

#include "scene/QuvChild.h"

#include <osg/AnimationPath>
#include <osg/FrameStamp>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

using Names = std::list<std::string>;

// A looping path through x = 0, 1, 2, 4 at the times 0, 1, 2, 4.
osg::AnimationPath* pathAlongX()
{
    auto* path = new osg::AnimationPath;
    path->setLoopMode(osg::AnimationPath::LOOP);
    for (double t : {0.0, 1.0, 2.0, 4.0})
        path->insert(t, osg::AnimationPath::ControlPoint(osg::Vec3d(t, 0.0, 0.0)));
    return path;
}

osg::MatrixTransform* animated(const std::string& name)
{
    auto* transform = new osg::MatrixTransform;
    transform->setName(name);
    transform->setUpdateCallback(new osg::AnimationPathCallback(pathAlongX()));
    return transform;
}

osg::AnimationPathCallback& callbackOf(osg::Node* node)
{
    return *dynamic_cast<osg::AnimationPathCallback*>(node->getUpdateCallback());
}

// A model of two animated transforms, "door" and "lid" (inside "door").
struct Doors : ::testing::Test
{
    Doors() : node(new QuvChild), door(animated("door")), lid(animated("lid"))
    {
        osg::Group* model = new osg::Group;
        model->addChild(door.get());
        door->addChild(lid.get());
        node->setModel(model);
        node->getTransform()->addChild(model);
    }
    osg::ref_ptr<QuvChild> node;
    osg::ref_ptr<osg::MatrixTransform> door, lid;
};

TEST(NodeAnimation, ANodeWithoutAnimationsAnswersZeroEverywhere)
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(new osg::Group);
    Names names{"kept"};
    node->GetAnimationNames(names, "", -1);
    EXPECT_EQ(Names{"kept"}, names);
    EXPECT_EQ(0.0f, node->GetAnimationDuration("", -1));
    EXPECT_EQ(0.0f, node->GetAnimationTime("", -1));
    EXPECT_EQ(0, node->GetAnimationFrameCount("", -1));
    EXPECT_EQ(0, node->GetAnimationFrame("", -1));
    EXPECT_EQ(0, node->GetAnimationState("", -1));
    EXPECT_EQ(0.0f, node->GetAnimationSpeed("", -1));
    EXPECT_EQ(0, node->GetAnimationLoopMode("", -1));
    node->SetAnimationSpeed(2.0f, "", -1);
    node->SetAnimationTime(1.0f, nullptr, -1);
}

TEST_F(Doors, NamesAreListedInVisitingOrderAndAppendedEachTime)
{
    Names names;
    node->GetAnimationNames(names, "", -1);
    node->GetAnimationNames(names, nullptr, -1);
    EXPECT_EQ((Names{"door", "lid", "door", "lid"}), names);

    struct Case
    {
        const char* name;
        int flags;
        Names found;
    };
    // Bit 0x4 goes on below a match; a sub-node alone is just itself.
    for (const Case& c : {Case{"lid", 0, {"lid"}}, Case{"door", 0, {"door"}}, Case{"door", 4, {"door", "lid"}},
                          Case{"door::open", 4, {"door", "lid"}}})
    {
        Names found;
        node->GetAnimationNames(found, c.name, c.flags);
        EXPECT_EQ(c.found, found) << c.name << " " << c.flags;
    }
}

TEST_F(Doors, SettersActOnEveryAnimationAndGettersReadTheFirst)
{
    node->SetAnimationSpeed(2.0f, "", -1);
    EXPECT_EQ(2.0, callbackOf(door.get()).getTimeMultiplier());
    EXPECT_EQ(2.0, callbackOf(lid.get()).getTimeMultiplier());
    callbackOf(lid.get()).setTimeMultiplier(5.0);
    EXPECT_EQ(2.0f, node->GetAnimationSpeed("", -1));
    EXPECT_EQ(5.0f, node->GetAnimationSpeed("lid", 0));

    node->SetAnimationState(3, "", -1);
    EXPECT_TRUE(callbackOf(door.get()).getPause());
    EXPECT_TRUE(callbackOf(lid.get()).getPause());
    node->SetAnimationState(-1, "lid", 0);
    EXPECT_FALSE(callbackOf(lid.get()).getPause());
    EXPECT_EQ(3, node->GetAnimationState("", -1));
    EXPECT_EQ(0, node->GetAnimationState("lid", -1));
}

TEST_F(Doors, AnimationsHungBesideTheModelAreFoundFromTheTransform)
{
    osg::ref_ptr<osg::MatrixTransform> beside = animated("beside");
    node->getTransform()->addChild(beside.get());
    Names fromModel, fromTransform;
    node->GetAnimationNames(fromModel, "", 4);
    node->GetAnimationNames(fromTransform, "", 4 | 0x10);
    EXPECT_EQ((Names{"door", "lid"}), fromModel);
    EXPECT_EQ((Names{"door", "lid", "beside"}), fromTransform);
}

TEST_F(Doors, TimeAndFramesFollowThePathAndPlaceTheTransform)
{
    EXPECT_EQ(4.0f, node->GetAnimationDuration("", -1));
    EXPECT_EQ(4, node->GetAnimationFrameCount("", -1));

    node->SetAnimationTime(1.4f, "door", 0);
    EXPECT_NEAR(1.4f, node->GetAnimationTime("door", 0), 1e-6);
    EXPECT_NEAR(1.4, door->getMatrix().getTrans().x(), 1e-6);
    EXPECT_EQ(1, node->GetAnimationFrame("door", 0));
    EXPECT_EQ(0.0f, node->GetAnimationTime("lid", 0));

    node->SetAnimationFrame(2, "door", 0);
    EXPECT_NEAR(2.0f, node->GetAnimationTime("door", 0), 1e-6);
    node->SetAnimationFrame(9, "door", 0);
    EXPECT_NEAR(4.0f - 0.001f, node->GetAnimationTime("door", 0), 1e-5);
    EXPECT_EQ(3, node->GetAnimationFrame("door", 0));

    // At or beyond the end the last frame shows, not the first.
    node->SetAnimationTime(4.0f, "door", 0);
    EXPECT_NEAR(3.999, door->getMatrix().getTrans().x(), 1e-5);

    node->SetAnimationState(2, "door", 0);
    EXPECT_EQ(3, node->GetAnimationState("door", 0));
    EXPECT_EQ(0.0f, node->GetAnimationTime("door", 0));
}

TEST_F(Doors, LoopModesFoldTheRunningTime)
{
    EXPECT_EQ(1, node->GetAnimationLoopMode("", -1));
    // Updates at 0 s and 6 s: 1.5 periods of the 4-second path.
    osgUtil::UpdateVisitor update;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    update.setFrameStamp(stamp.get());
    auto runAt = [&](double seconds) {
        stamp->setSimulationTime(seconds);
        node->getTransform()->accept(update);
    };
    runAt(0.0);
    runAt(6.0);
    struct Case
    {
        int mode;
        float time;
    };
    for (const Case& c : {Case{1, 2.0f}, Case{2, 2.0f}, Case{0, 4.0f}})
    {
        node->SetAnimationLoopMode(c.mode, "door", 0);
        EXPECT_EQ(c.mode, node->GetAnimationLoopMode("door", 0));
        EXPECT_NEAR(c.time, node->GetAnimationTime("door", 0), 1e-6) << "mode " << c.mode;
    }
    runAt(7.0);
    node->SetAnimationLoopMode(2, "door", 0);
    EXPECT_NEAR(1.0f, node->GetAnimationTime("door", 0), 1e-6);
    node->SetAnimationLoopMode(7, "door", 0);
    EXPECT_EQ(2, node->GetAnimationLoopMode("door", 0));
}

} // namespace
