// The animation adapters advance by the engine's elapsed frame time, once per
// frame, and play stepped paths without interpolation.

#include "anim/AnimationAdapters.h"
#include "render/quvosg/FrameStamp.h"
#include "scene/QuvMatrixTransform.h"

#include <osg/MatrixTransform>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

namespace {

// An update visitor whose frame stamp carries the given frame and elapsed time.
class Frames
{
public:
    Frames() : _stamp(new quvosg::FrameStamp), _visitor(new osgUtil::UpdateVisitor)
    {
        _visitor->setFrameStamp(_stamp.get());
    }
    osg::NodeVisitor* next(double elapsed)
    {
        _stamp->setFrameNumber(_stamp->getFrameNumber() + 1);
        _stamp->setSimulationDelta(elapsed);
        return _visitor.get();
    }
    osg::NodeVisitor* same() { return _visitor.get(); }

private:
    osg::ref_ptr<quvosg::FrameStamp> _stamp;
    osg::ref_ptr<osgUtil::UpdateVisitor> _visitor;
};

osg::ref_ptr<quv::AnimationPathEx> steppedPath(std::initializer_list<double> keys,
                                               osg::AnimationPath::LoopMode mode)
{
    osg::ref_ptr<quv::AnimationPathEx> path = new quv::AnimationPathEx;
    for (double key : keys)
        path->insert(key, osg::AnimationPath::ControlPoint(osg::Vec3d(key, 0, 0)));
    path->setLoopMode(mode);
    path->setStepped(true);
    return path;
}

double keyShownAt(const quv::AnimationPathEx& path, double time)
{
    osg::AnimationPath::ControlPoint point;
    EXPECT_TRUE(path.getInterpolatedControlPoint(time, point));
    return point.getPosition().x();
}

TEST(AnimationPathEx, SteppedWithoutLoopingHoldsEachKeyUntilTheNext)
{
    osg::ref_ptr<quv::AnimationPathEx> path = steppedPath({0.0, 1.0}, osg::AnimationPath::NO_LOOPING);
    for (double time : {-1.0, 0.0, 0.5, 1.0})
        EXPECT_EQ(0.0, keyShownAt(*path, time)) << time;
    EXPECT_EQ(1.0, keyShownAt(*path, 1.5));
    path->setStepped(false);
    EXPECT_DOUBLE_EQ(0.5, keyShownAt(*path, 0.5));
}

TEST(AnimationPathEx, SteppedSwingAndLoopFoldTheTime)
{
    osg::ref_ptr<quv::AnimationPathEx> swing = steppedPath({0.0, 1.0, 2.0}, osg::AnimationPath::SWING);
    EXPECT_EQ(0.0, keyShownAt(*swing, 3.0));
    osg::ref_ptr<quv::AnimationPathEx> loop = steppedPath({0.0, 1.0, 2.0}, osg::AnimationPath::LOOP);
    EXPECT_EQ(1.0, keyShownAt(*loop, 3.5));
    osg::ref_ptr<quv::AnimationPathEx> empty = new quv::AnimationPathEx;
    empty->setStepped(true);
    osg::AnimationPath::ControlPoint point;
    EXPECT_FALSE(empty->getInterpolatedControlPoint(0.0, point));
}

TEST(AnimationPathEx, ConversionSharesKeysAndClonesKeepTheClass)
{
    osg::ref_ptr<osg::AnimationPath> plain = new osg::AnimationPath;
    plain->setName("walk");
    plain->setLoopMode(osg::AnimationPath::NO_LOOPING);
    plain->insert(0.0, osg::AnimationPath::ControlPoint());
    osg::ref_ptr<quv::AnimationPathEx> converted = new quv::AnimationPathEx(*plain);
    EXPECT_EQ("walk", converted->getName());
    EXPECT_EQ(osg::AnimationPath::NO_LOOPING, converted->getLoopMode());
    EXPECT_EQ(1u, converted->getTimeControlPointMap().size());
    EXPECT_FALSE(converted->getStepped());
    EXPECT_STREQ("AnimationPath", converted->className());
    converted->setStepped(true);
    osg::ref_ptr<osg::Object> copy = converted->clone(osg::CopyOp::SHALLOW_COPY);
    auto* copied = dynamic_cast<quv::AnimationPathEx*>(copy.get());
    ASSERT_NE(nullptr, copied);
    EXPECT_TRUE(copied->getStepped());
}

// A QuvMatrixTransform that keeps the matrix it is given.
class RecordingTransform : public QuvMatrixTransform
{
public:
    void setMatrix(const osg::Matrixd& m) override { matrix = m; }
    osg::Matrixd getMatrix() const override { return matrix; }
    bool computeLocalToWorldMatrix(osg::Matrix&, osg::NodeVisitor*) const override { return true; }
    bool computeWorldToLocalMatrix(osg::Matrix&, osg::NodeVisitor*) const override { return true; }
    osg::Matrixd matrix;
};

TEST(ElapsedAnimationPathCallback, AdvancesByElapsedTimeOncePerFrame)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 0, 0)));
    path->insert(10.0, osg::AnimationPath::ControlPoint(osg::Vec3d(10, 0, 0)));
    osg::ref_ptr<osg::AnimationPathCallback> original = new osg::AnimationPathCallback(path.get(), 2.0);
    osg::ref_ptr<quv::ElapsedAnimationPathCallback> callback = new quv::ElapsedAnimationPathCallback(*original);
    EXPECT_EQ(path.get(), callback->getAnimationPath());
    EXPECT_EQ(2.0, callback->getAnimationTime());

    osg::ref_ptr<RecordingTransform> node = new RecordingTransform;
    Frames frames;
    (*callback)(node.get(), frames.next(0.5));
    EXPECT_DOUBLE_EQ(2.5, callback->getAnimationTime());
    EXPECT_DOUBLE_EQ(2.5, node->matrix.getTrans().x());
    (*callback)(node.get(), frames.same());
    EXPECT_DOUBLE_EQ(2.5, callback->getAnimationTime());
    (*callback)(node.get(), frames.next(0.0));
    EXPECT_DOUBLE_EQ(2.5, callback->getAnimationTime());

    callback->setTimeMultiplier(2.0);
    (*callback)(node.get(), frames.next(0.5));
    EXPECT_DOUBLE_EQ(3.5, callback->getAnimationTime());

    callback->setPause(true);
    (*callback)(node.get(), frames.next(0.5));
    EXPECT_DOUBLE_EQ(3.5, callback->getAnimationTime());
    EXPECT_DOUBLE_EQ(3.5, node->matrix.getTrans().x());
    node->matrix.makeIdentity();
    (*callback)(node.get(), frames.next(0.5));
    EXPECT_TRUE(node->matrix.isIdentity());

    callback->reset();
    EXPECT_EQ(2.0, callback->getAnimationTime());
    EXPECT_STREQ("AnimationPathCallback", callback->className());
    osg::ref_ptr<osg::Object> copy = callback->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_NE(nullptr, dynamic_cast<quv::ElapsedAnimationPathCallback*>(copy.get()));
}

TEST(ElapsedAnimationPathCallback, OtherNodesArePlacedLikeTheBaseClassDoes)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 0, 0)));
    path->insert(4.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 4, 0)));
    osg::ref_ptr<quv::ElapsedAnimationPathCallback> callback = new quv::ElapsedAnimationPathCallback;
    callback->setAnimationPath(path.get());
    osg::ref_ptr<osg::MatrixTransform> node = new osg::MatrixTransform;
    Frames frames;
    (*callback)(node.get(), frames.next(1.0));
    EXPECT_DOUBLE_EQ(1.0, node->getMatrix().getTrans().y());
}

TEST(ElapsedBasicAnimationManager, PlaysAtItsOwnTimeAndClonesAsABasicManager)
{
    osg::ref_ptr<osgAnimation::BasicAnimationManager> original = new osgAnimation::BasicAnimationManager;
    osg::ref_ptr<quv::ElapsedBasicAnimationManager> manager = new quv::ElapsedBasicAnimationManager(*original);
    osg::ref_ptr<osg::Group> node = new osg::Group;
    Frames frames;
    (*manager)(node.get(), frames.next(0.25));
    (*manager)(node.get(), frames.same());
    EXPECT_DOUBLE_EQ(0.25, manager->totalTime);
    manager->speed = 4.0;
    (*manager)(node.get(), frames.next(0.25));
    EXPECT_DOUBLE_EQ(1.25, manager->totalTime);
    manager->paused = true;
    (*manager)(node.get(), frames.next(0.25));
    EXPECT_DOUBLE_EQ(1.25, manager->totalTime);

    osg::ref_ptr<osg::Object> copy = manager->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_EQ(nullptr, dynamic_cast<quv::ElapsedBasicAnimationManager*>(copy.get()));
    EXPECT_NE(nullptr, dynamic_cast<osgAnimation::BasicAnimationManager*>(copy.get()));
    EXPECT_STREQ("BasicAnimationManager", manager->className());
}

} // namespace
