#pragma once
// The animation adapters the loader puts into every loaded model in place of
// OpenSceneGraph's own, so that animations advance by the engine's elapsed
// frame time (quvosg::FrameStamp::getSimulationDelta; 0 for any other frame
// stamp), can be paused and sped up, and can be set to any time. A frame is
// counted once, by its number, however often an adapter runs in it. Each
// reports the class and library names of its OpenSceneGraph base.
// Update traversal on the main thread only.

#include <osg/AnimationPath>
#include <osgAnimation/BasicAnimationManager>

namespace quv {

// The time folded into the path's span [first, first + period] by its loop
// mode (no looping leaves it); unchanged for an empty span.
double foldTime(double time, double first, double period, osg::AnimationPath::LoopMode mode);

// The matrix of the callback's path point at its animation time: rotation,
// with the scale before it and the position after it; false without a path
// or a point.
bool pathMatrix(const osg::AnimationPathCallback& callback, osg::Matrixd& matrix);

// Places the node at the callback's path point for its animation time: an
// engine matrix transform through its matrix, any other node as
// osg::AnimationPathCallback::update does; nothing without a path point.
void placeOnPath(osg::AnimationPathCallback& callback, osg::Node& node);

// An animation path that can also play stepped: each key is held until the
// next one instead of being interpolated.
class AnimationPathEx : public osg::AnimationPath
{
public:
    AnimationPathEx() = default;
    // Shares the path's control points, loop mode and name; not stepped.
    explicit AnimationPathEx(const osg::AnimationPath& path);
    // A copy, stepped flag included.
    AnimationPathEx(const AnimationPathEx& other, const osg::CopyOp& copyop);

    osg::Object* cloneType() const override { return new AnimationPathEx; }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new AnimationPathEx(*this, copyop); }

    // Interpolated as the base class does, or, stepped, the key at or before
    // the time folded by the loop mode (the first key before it, the last
    // after the end); false for a path without keys.
    bool getInterpolatedControlPoint(double time, ControlPoint& controlPoint) const override;

    void setStepped(bool stepped) { _stepped = stepped; }
    bool getStepped() const { return _stepped; }

protected:
    ~AnimationPathEx() override = default;

private:
    bool _stepped = false;
};

// An animation-path callback whose time is its own: the elapsed time of each
// counted frame times the time multiplier, unless paused.
class ElapsedAnimationPathCallback : public osg::AnimationPathCallback
{
public:
    ElapsedAnimationPathCallback() = default;
    // Takes over the callback's path (shared) and settings; the time starts
    // at its time offset.
    explicit ElapsedAnimationPathCallback(const osg::AnimationPathCallback& callback);
    // A copy, time included.
    ElapsedAnimationPathCallback(const ElapsedAnimationPathCallback& other, const osg::CopyOp& copyop);

    osg::Object* cloneType() const override { return new ElapsedAnimationPathCallback; }
    osg::Object* clone(const osg::CopyOp& copyop) const override
    {
        return new ElapsedAnimationPathCallback(*this, copyop);
    }

    // Counts the visitor's frame once: in an update traversal with a frame
    // stamp of a new frame number, adds its elapsed time times the multiplier
    // unless paused.
    void advanceTime(osg::NodeVisitor* visitor);
    // The time along the path, in seconds.
    double getAnimationTime() const override { return _time; }
    void setAnimationTime(double seconds) { _time = seconds; }
    // The base class's reset; the time goes back to the time offset.
    void reset() override;

    // Advances, places the node at the path's point for the time (a
    // QuvMatrixTransform through its matrix, any other node as the base class
    // does) unless paused, and traverses.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

protected:
    ~ElapsedAnimationPathCallback() override = default;

private:
    double _time = 0.0;
    int _lastFrame = -1;
};

// A basic animation manager that plays at its own total time: the elapsed
// time of each counted frame times the speed, unless paused. It clones and
// compares as a plain osgAnimation::BasicAnimationManager.
class ElapsedBasicAnimationManager : public osgAnimation::BasicAnimationManager
{
public:
    // Takes over the manager's animations (shared); time 0, speed 1.
    explicit ElapsedBasicAnimationManager(const osgAnimation::AnimationManagerBase& manager);

    // In an update traversal, once per frame number: links when needed,
    // advances unless paused and updates the animations at the total time;
    // then traverses.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    bool paused = false;
    double totalTime = 0.0;
    double speed = 1.0;

protected:
    ~ElapsedBasicAnimationManager() override;

private:
    int _lastFrame = -1;
};

} // namespace quv
