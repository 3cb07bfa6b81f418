#include "anim/AnimationAdapters.h"

#include "render/quvosg/FrameStamp.h"
#include "scene/QuvMatrixTransform.h"

#include <osg/NodeVisitor>

#include <cmath>

namespace quv {

namespace {

// The frame stamp of an update traversal; null for other visitors.
const osg::FrameStamp* updateFrameStamp(const osg::NodeVisitor* visitor)
{
    if (!visitor || visitor->getVisitorType() != osg::NodeVisitor::UPDATE_VISITOR)
        return nullptr;
    return visitor->getFrameStamp();
}

double elapsedSeconds(const osg::FrameStamp* stamp)
{
    auto* engineStamp = dynamic_cast<const quvosg::FrameStamp*>(stamp);
    return engineStamp ? engineStamp->getSimulationDelta() : 0.0;
}

} // namespace

double foldTime(double time, double first, double period, osg::AnimationPath::LoopMode mode)
{
    if (period <= 0.0)
        return time;
    if (mode == osg::AnimationPath::SWING)
    {
        const double u = (time - first) / (2.0 * period);
        const double r = u - std::floor(u);
        return first + period * 2.0 * (r > 0.5 ? 1.0 - r : r);
    }
    if (mode == osg::AnimationPath::LOOP)
    {
        const double u = (time - first) / period;
        return first + period * (u - std::floor(u));
    }
    return time;
}

bool pathMatrix(const osg::AnimationPathCallback& callback, osg::Matrixd& matrix)
{
    osg::AnimationPath::ControlPoint point;
    const osg::AnimationPath* path = callback.getAnimationPath();
    if (!path || !path->getInterpolatedControlPoint(callback.getAnimationTime(), point))
        return false;
    point.getMatrix(matrix);
    return true;
}

void placeOnPath(osg::AnimationPathCallback& callback, osg::Node& node)
{
    auto* transform = dynamic_cast<QuvMatrixTransform*>(&node);
    if (!transform)
    {
        callback.update(node);
        return;
    }
    osg::Matrixd matrix;
    if (pathMatrix(callback, matrix))
        transform->setMatrix(matrix);
}

// osg::Object is a virtual base: each constructor here copies it itself.
AnimationPathEx::AnimationPathEx(const osg::AnimationPath& path)
    : osg::Object(path, osg::CopyOp::SHALLOW_COPY), osg::AnimationPath(path, osg::CopyOp::SHALLOW_COPY)
{
}

AnimationPathEx::AnimationPathEx(const AnimationPathEx& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::AnimationPath(other, copyop), _stepped(other._stepped)
{
}

bool AnimationPathEx::getInterpolatedControlPoint(double time, ControlPoint& controlPoint) const
{
    if (!_stepped)
        return osg::AnimationPath::getInterpolatedControlPoint(time, controlPoint);
    if (_timeControlPointMap.empty())
        return false;
    time = foldTime(time, getFirstTime(), getPeriod(), _loopMode);
    auto key = _timeControlPointMap.lower_bound(time);
    if (key == _timeControlPointMap.begin())
        controlPoint = key->second;
    else if (key == _timeControlPointMap.end())
        controlPoint = _timeControlPointMap.rbegin()->second;
    else
        controlPoint = std::prev(key)->second;
    return true;
}

ElapsedAnimationPathCallback::ElapsedAnimationPathCallback(const osg::AnimationPathCallback& callback)
    : osg::Object(callback, osg::CopyOp::SHALLOW_COPY), osg::Callback(callback, osg::CopyOp::SHALLOW_COPY),
      osg::AnimationPathCallback(callback, osg::CopyOp::SHALLOW_COPY), _time(callback.getTimeOffset())
{
}

ElapsedAnimationPathCallback::ElapsedAnimationPathCallback(const ElapsedAnimationPathCallback& other,
                                                           const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::AnimationPathCallback(other, copyop),
      _time(other._time)
{
}

void ElapsedAnimationPathCallback::advanceTime(osg::NodeVisitor* visitor)
{
    const osg::FrameStamp* stamp = updateFrameStamp(visitor);
    if (!stamp || static_cast<int>(stamp->getFrameNumber()) == _lastFrame)
        return;
    _lastFrame = static_cast<int>(stamp->getFrameNumber());
    if (!_pause)
        _time += elapsedSeconds(stamp) * _timeMultiplier;
}

void ElapsedAnimationPathCallback::reset()
{
    osg::AnimationPathCallback::reset();
    _time = _timeOffset;
}

void ElapsedAnimationPathCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    advanceTime(visitor);
    const bool updating = visitor && visitor->getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR;
    if (!_pause && _animationPath.valid() && node && updating)
        placeOnPath(*this, *node);
    traverse(node, visitor);
}

ElapsedBasicAnimationManager::ElapsedBasicAnimationManager(const osgAnimation::AnimationManagerBase& manager)
    : osg::Object(manager, osg::CopyOp::SHALLOW_COPY), osg::Callback(manager, osg::CopyOp::SHALLOW_COPY),
      osgAnimation::BasicAnimationManager(manager, osg::CopyOp::SHALLOW_COPY)
{
}

ElapsedBasicAnimationManager::~ElapsedBasicAnimationManager() = default;

void ElapsedBasicAnimationManager::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    const osg::FrameStamp* stamp = updateFrameStamp(visitor);
    if (stamp && static_cast<int>(stamp->getFrameNumber()) != _lastFrame)
    {
        _lastFrame = static_cast<int>(stamp->getFrameNumber());
        if (needToLink())
            link(node);
        if (!paused)
            totalTime += elapsedSeconds(stamp) * speed;
        update(totalTime);
    }
    traverse(node, visitor);
}

} // namespace quv
