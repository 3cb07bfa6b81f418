// The animations found in a loaded model, driven through the node animation
// members: a node path, a path of one key, a sequence and an osgAnimation
// manager with two animations, written as a model file and loaded with
// AddChild; the test runs the update traversals itself, with frame stamps it
// sets. Texture-matrix paths, image streams and a manager of an animation
// without channels are searched in memory.

#include "anim/AnimationAdapters.h"
#include "anim/AnimationUtils.h"
#include "core/Quv.h"
#include "render/quvosg/FrameStamp.h"
#include "scene/QuvNode.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/TempDir.h"

#include <osg/AnimationPath>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/ImageStream>
#include <osg/MatrixTransform>
#include <osg/Sequence>
#include <osg/TexMat>
#include <osg/Texture2D>
#include <osgAnimation/BasicAnimationManager>
#include <osgAnimation/Channel>
#include <osgDB/WriteFile>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine()
{
    return *quvtest::EngineEnvironment::engine();
}

using Names = std::list<std::string>;

// A looping path through x = t at each key time t.
osg::AnimationPathCallback* pathCallback(std::initializer_list<double> keys)
{
    auto* path = new osg::AnimationPath;
    path->setLoopMode(osg::AnimationPath::LOOP);
    for (double t : keys)
        path->insert(t, osg::AnimationPath::ControlPoint(osg::Vec3d(t, 0.0, 0.0)));
    return new osg::AnimationPathCallback(path);
}

// A looping animation that moves its target from x = 0 to x = 1 in a second.
osgAnimation::Animation* slide(const std::string& name)
{
    auto* channel = new osgAnimation::Vec3LinearChannel;
    channel->setName("position");
    channel->setTargetName(name + "_target");
    auto* keys = channel->getOrCreateSampler()->getOrCreateKeyframeContainer();
    keys->push_back(osgAnimation::Vec3Keyframe(0.0, osg::Vec3(0, 0, 0)));
    keys->push_back(osgAnimation::Vec3Keyframe(1.0, osg::Vec3(1, 0, 0)));
    auto* animation = new osgAnimation::Animation;
    animation->setName(name);
    animation->addChannel(channel);
    animation->setPlayMode(osgAnimation::Animation::LOOP);
    return animation;
}

// The first node of the name below the root; null when none.
osg::Node* findNamed(osg::Node* root, const std::string& name)
{
    struct Finder : osg::NodeVisitor
    {
        explicit Finder(const std::string& n) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), name(n) {}
        void apply(osg::Node& node) override
        {
            if (!found && node.getName() == name)
                found = &node;
            traverse(node);
        }
        std::string name;
        osg::Node* found = nullptr;
    } finder(name);
    root->accept(finder);
    return finder.found;
}

// The model: "door" (keys at 0, 1, 2), "single" (one key), the sequence "seq"
// (frame times 1, 1, 2; played once it repeats without end) and "rig" (a
// manager of "open" and "close").
class ModelAnimations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        osg::ref_ptr<osg::Group> model = new osg::Group;
        auto* door = new osg::MatrixTransform;
        door->setName("door");
        door->setUpdateCallback(pathCallback({0.0, 1.0, 2.0}));
        model->addChild(door);
        auto* single = new osg::MatrixTransform;
        single->setName("single");
        single->setUpdateCallback(pathCallback({1.0}));
        model->addChild(single);
        auto* seq = new osg::Sequence;
        seq->setName("seq");
        for (double t : {1.0, 1.0, 2.0})
            seq->addChild(new osg::Geode, t);
        seq->setDuration(1.0f, 0);
        model->addChild(seq);
        auto* rig = new osg::Group;
        rig->setName("rig");
        auto* manager = new osgAnimation::BasicAnimationManager;
        manager->registerAnimation(slide("open"));
        manager->registerAnimation(slide("close"));
        rig->setUpdateCallback(manager);
        model->addChild(rig);
        const std::string file = folder.file("model.osgt");
        ASSERT_TRUE(osgDB::writeNodeFile(*model, file));
        id = engine().AddChild(0, -1, file.c_str(), 0);
        ASSERT_GE(id, 0);
        visitor->setFrameStamp(stamp.get());
    }
    void TearDown() override
    {
        if (id >= 0)
            engine().Node_Remove(id, false);
    }

    // One update traversal of the loaded node, dt after the last.
    void frame(double dt)
    {
        stamp->setFrameNumber(stamp->getFrameNumber() + 1);
        stamp->setSimulationDelta(dt);
        engine().Node_Get(id)->getTransform()->accept(*visitor);
    }

    osg::Node* named(const std::string& name) { return findNamed(engine().Node_Get(id)->getModel(), name); }

    double doorX()
    {
        auto* door = dynamic_cast<osg::MatrixTransform*>(named("door"));
        return door ? door->getMatrix().getTrans().x() : NAN;
    }

    quvtest::TempDir folder;
    int id = -1;
    osg::ref_ptr<quvosg::FrameStamp> stamp = new quvosg::FrameStamp;
    osg::ref_ptr<osgUtil::UpdateVisitor> visitor = new osgUtil::UpdateVisitor;
};

TEST_F(ModelAnimations, EveryKindIsListedWithEachAnimationOfTheManager)
{
    Names names;
    engine().Node_GetAnimationNames(id, names, "", 0x4);
    EXPECT_EQ((Names{"door", "single", "seq", "rig", "rig::open", "rig::close"}), names);
}

TEST_F(ModelAnimations, ADoorIsSetPlayedFasterAndFoldedBySwing)
{
    engine().Node_SetAnimationTime(id, 2.0f, "door", 0);
    EXPECT_NEAR(1.999, doorX(), 1e-3);

    engine().Node_SetAnimationTime(id, 0.0f, "door", 0);
    frame(0.1);
    const double plain = doorX();
    EXPECT_NEAR(0.1, plain, 1e-6);
    engine().Node_SetAnimationSpeed(id, 2.0f, "door", 0);
    EXPECT_EQ(2.0f, engine().Node_GetAnimationSpeed(id, "door", 0));
    frame(0.1);
    EXPECT_NEAR(2.0 * plain, doorX() - plain, 1e-6);

    // Raw time 3 is the first time plus one and a half periods.
    engine().Node_SetAnimationLoopMode(id, 2, "door", 0);
    EXPECT_EQ(2, engine().Node_GetAnimationLoopMode(id, "door", 0));
    auto* callback = dynamic_cast<quv::ElapsedAnimationPathCallback*>(named("door")->getUpdateCallback());
    ASSERT_NE(nullptr, callback);
    callback->setAnimationTime(3.0);
    EXPECT_NEAR(1.0f, engine().Node_GetAnimationTime(id, "door", 0), 1e-6f);
}

TEST_F(ModelAnimations, APathOfOneKeyStandsAtTimeZeroInEveryLoopMode)
{
    EXPECT_EQ(0.0f, engine().Node_GetAnimationDuration(id, "single", 0));
    for (int mode : {0, 1, 2})
    {
        engine().Node_SetAnimationLoopMode(id, mode, "single", 0);
        frame(0.7);
        EXPECT_EQ(0.0f, engine().Node_GetAnimationTime(id, "single", 0)) << mode;
    }
}

TEST_F(ModelAnimations, ASequenceShowsTheFrameWhoseStartIsNearest)
{
    EXPECT_FLOAT_EQ(4.0f, engine().Node_GetAnimationDuration(id, "seq", 0));
    EXPECT_EQ(3, engine().Node_GetAnimationFrameCount(id, "seq", 0));
    engine().Node_SetAnimationTime(id, 1.4f, "seq", 0);
    EXPECT_EQ(1, engine().Node_GetAnimationFrame(id, "seq", 0));
    engine().Node_SetAnimationTime(id, 1.6f, "seq", 0);
    EXPECT_EQ(2, engine().Node_GetAnimationFrame(id, "seq", 0));
    EXPECT_FLOAT_EQ(2.0f, engine().Node_GetAnimationTime(id, "seq", 0));

    // A repeat count of 0 plays once until played, then repeats without end.
    // Playing a stopped sequence starts it from the beginning; playing a
    // paused one keeps its frame.
    EXPECT_EQ(2, engine().Node_GetAnimationState(id, "seq", 0));
    EXPECT_EQ(0, engine().Node_GetAnimationLoopMode(id, "seq", 0));
    engine().Node_SetAnimationState(id, 0, "seq", 0);
    EXPECT_EQ(0, engine().Node_GetAnimationState(id, "seq", 0));
    EXPECT_EQ(1, engine().Node_GetAnimationLoopMode(id, "seq", 0));
    EXPECT_EQ(0, engine().Node_GetAnimationFrame(id, "seq", 0));
    engine().Node_SetAnimationFrame(id, 2, "seq", 0);
    engine().Node_SetAnimationState(id, -1, "seq", 0);
    EXPECT_EQ(3, engine().Node_GetAnimationState(id, "seq", 0));
    engine().Node_SetAnimationState(id, -1, "seq", 0);
    EXPECT_EQ(0, engine().Node_GetAnimationState(id, "seq", 0));
    EXPECT_EQ(2, engine().Node_GetAnimationFrame(id, "seq", 0));

    engine().Node_SetAnimationSpeed(id, 2.0f, "seq", 0);
    EXPECT_FLOAT_EQ(2.0f, engine().Node_GetAnimationSpeed(id, "seq", 0));
    engine().Node_SetAnimationSpeed(id, 0.0f, "seq", 0);
    EXPECT_EQ(0.0f, engine().Node_GetAnimationSpeed(id, "seq", 0));
    engine().Node_SetAnimationState(id, 2, "seq", 0);
    EXPECT_EQ(2, engine().Node_GetAnimationState(id, "seq", 0));
    EXPECT_EQ(0, engine().Node_GetAnimationFrame(id, "seq", 0));
}

TEST_F(ModelAnimations, AManagerPlaysOneAnimationByNameAndAloneStopsThemAll)
{
    auto* manager = dynamic_cast<quv::ElapsedBasicAnimationManager*>(named("rig")->getUpdateCallback());
    ASSERT_NE(nullptr, manager);
    engine().Node_SetAnimationState(id, 0, "rig::open", 0);
    EXPECT_TRUE(manager->isPlaying("open"));
    EXPECT_FALSE(manager->isPlaying("close"));
    EXPECT_EQ(0, engine().Node_GetAnimationState(id, "rig::open", 0));
    EXPECT_EQ(2, engine().Node_GetAnimationState(id, "rig::close", 0));
    EXPECT_FLOAT_EQ(1.0f, engine().Node_GetAnimationDuration(id, "rig::open", 0));
    frame(0.25);
    EXPECT_NEAR(0.25f, engine().Node_GetAnimationTime(id, "rig::open", 0), 1e-5f);
    engine().Node_SetAnimationSpeed(id, 2.0f, "rig::open", 0);
    frame(0.25);
    EXPECT_NEAR(0.75f, engine().Node_GetAnimationTime(id, "rig::open", 0), 1e-5f);
    engine().Node_SetAnimationState(id, 3, "rig", 0);
    EXPECT_EQ(3, engine().Node_GetAnimationState(id, "rig::open", 0));
    frame(0.25);
    EXPECT_NEAR(0.75f, engine().Node_GetAnimationTime(id, "rig::open", 0), 1e-5f);

    EXPECT_EQ(0.0f, engine().Node_GetAnimationDuration(id, "rig", 0));
    EXPECT_EQ(0.0f, engine().Node_GetAnimationTime(id, "rig", 0));
    engine().Node_SetAnimationState(id, 2, "rig", 0);
    EXPECT_FALSE(manager->isPlaying("open"));
    EXPECT_EQ(2, engine().Node_GetAnimationState(id, "rig", 0));
    engine().Node_SetAnimationState(id, 0, "rig", 0);
    EXPECT_FALSE(manager->isPlaying("open"));
    EXPECT_FALSE(manager->isPlaying("close"));
    EXPECT_EQ(2, engine().Node_GetAnimationState(id, "rig", 0));
}

TEST(OSGAnimations, AnAnimationWithoutChannelsStandsAtItsStart)
{
    osg::ref_ptr<osg::Group> rig = new osg::Group;
    rig->setName("rig");
    osg::ref_ptr<osgAnimation::BasicAnimationManager> plain = new osgAnimation::BasicAnimationManager;
    auto* still = new osgAnimation::Animation;
    still->setName("still");
    plain->registerAnimation(still);
    auto* manager = new quv::ElapsedBasicAnimationManager(*plain);
    rig->setUpdateCallback(manager);
    manager->playAnimation(still);
    manager->totalTime = 5.0;

    AnimationUtils::AnimationList found;
    AnimationUtils::collectAnimations(rig.get(), "rig::still", 0, found, false);
    ASSERT_EQ(1u, found.size());
    AnimationUtils::Animation& animation = *found.front();
    EXPECT_EQ("rig::still", animation.getName());
    EXPECT_EQ(0.0, animation.getDuration());
    EXPECT_EQ(0.0, animation.getTime());
    animation.setTime(2.0);
    EXPECT_EQ(0.0, animation.getTime());
}

// A stream that only keeps what it is told.
class TestStream : public osg::ImageStream
{
public:
    void play() override { _status = PLAYING; }
    void pause() override { _status = PAUSED; }
    double getLength() const override { return 8.0; }
};

TEST(ImageStreamAnimations, PlayAtSpeedOneAndRefuseToSwing)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<TestStream> stream = new TestStream;
    stream->setName("movie");
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(stream.get());
    geode->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get());
    geode->getOrCreateStateSet()->setTextureAttributeAndModes(1, texture.get());
    AnimationUtils::AnimationList found;
    AnimationUtils::collectAnimations(geode.get(), "", 0, found, false);
    ASSERT_EQ(1u, found.size());
    AnimationUtils::Animation& movie = *found.front();
    EXPECT_EQ("movie", movie.getName());
    EXPECT_EQ(8.0, movie.getDuration());
    EXPECT_EQ(0, movie.getFrameCount());
    movie.setSpeed(3.0);
    EXPECT_EQ(1.0, movie.getSpeed());
    movie.setLoopMode(1);
    EXPECT_EQ(1, movie.getLoopMode());
    movie.setLoopMode(2);
    EXPECT_EQ(1, movie.getLoopMode());
    movie.setState(0);
    EXPECT_EQ(0, movie.getState());
    movie.setState(-1);
    EXPECT_EQ(3, movie.getState());
    // Stopping pauses and rewinds: a rewinding stream counts as stopped.
    movie.setState(2);
    EXPECT_EQ(2, movie.getState());
}

TEST(TexMatAnimations, AStateSetSharedByDrawablesGivesOneAnimationThatSetsTheMatrix)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::StateSet> shared = new osg::StateSet;
    osg::ref_ptr<osg::TexMat> texMat = new osg::TexMat;
    texMat->setUserData(pathCallback({0.0, 1.0, 2.0}));
    shared->setTextureAttribute(0, texMat.get());
    for (const char* name : {"water", "river"})
    {
        auto* drawable = new osg::Geometry;
        drawable->setName(name);
        drawable->setStateSet(shared.get());
        geode->addDrawable(drawable);
    }
    AnimationUtils::AnimationList found;
    AnimationUtils::collectAnimations(geode.get(), "", 0x4, found, false);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("water", found.front()->getName());
    EXPECT_EQ(3, found.front()->getFrameCount());
    found.front()->setTime(1.5);
    EXPECT_NEAR(1.5, texMat->getMatrix().getTrans().x(), 1e-6);
    EXPECT_NEAR(1.5, found.front()->getTime(), 1e-6);
}

} // namespace
