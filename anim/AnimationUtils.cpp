#include "anim/AnimationUtils.h"

#include "anim/AnimationAdapters.h"

#include <osg/Drawable>
#include <osg/Texture>
#include <osg/Transform>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace AnimationUtils {

int Animation::untoggled(int state)
{
    if (state != TOGGLE)
        return state;
    return getState() == PLAYING ? PAUSED : PLAYING;
}

double beforeTheEnd(double seconds, double duration)
{
    return seconds >= duration ? duration - 0.001 : seconds;
}

// --- Path animations ---

PathAnimation::PathAnimation(osg::AnimationPathCallback* callback)
    : _callback(callback), _elapsed(dynamic_cast<quv::ElapsedAnimationPathCallback*>(callback))
{
}

double PathAnimation::getDuration()
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    return path ? path->getPeriod() : 0.0;
}

double PathAnimation::rawTime() const
{
    if (_elapsed)
        return _elapsed->getAnimationTime();
    const osg::AnimationPathCallback& c = *_callback;
    // Before its first update a callback shows where it will start.
    if (c._firstTime == DBL_MAX)
        return -c._timeOffset * c._timeMultiplier;
    if (c._pause)
        return (c._pauseTime - c._firstTime - c._timeOffset) * c._timeMultiplier;
    return c.getAnimationTime();
}

double PathAnimation::getTime()
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path || path->empty())
        return 0.0;
    const double first = path->getFirstTime();
    const double period = path->getPeriod();
    // A path of one point stands still at its start.
    if (period <= 0.0)
        return 0.0;
    const double raw = rawTime();
    const double folded = path->getLoopMode() == osg::AnimationPath::NO_LOOPING
                              ? std::min(std::max(raw, first), path->getLastTime())
                              : quv::foldTime(raw, first, period, path->getLoopMode());
    return folded - first;
}

void PathAnimation::setTime(double seconds)
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path)
        return;
    seconds = beforeTheEnd(seconds, getDuration()) + path->getFirstTime();
    if (_elapsed)
    {
        _elapsed->setAnimationTime(seconds);
    }
    else
    {
        osg::AnimationPathCallback& c = *_callback;
        c.reset();
        c._firstTime = c._latestTime;
        c._pauseTime = c._latestTime;
        if (c._timeMultiplier != 0.0)
            c._timeOffset = -(seconds / c._timeMultiplier);
    }
    apply();
}

int PathAnimation::getFrameCount()
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    return path ? static_cast<int>(path->getTimeControlPointMap().size()) : 0;
}

int PathAnimation::getFrame()
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path || path->empty())
        return 0;
    const auto& points = path->getTimeControlPointMap();
    const double t = path->getFirstTime() + getTime();
    auto at = points.lower_bound(t);
    if (at == points.end())
        return static_cast<int>(points.size()) - 1;
    int index = static_cast<int>(std::distance(points.begin(), at));
    if (at != points.begin() && t - std::prev(at)->first < at->first - t)
        --index;
    return index;
}

void PathAnimation::setFrame(int frame)
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path || path->empty() || frame < 0)
        return;
    const auto& points = path->getTimeControlPointMap();
    auto at = frame < static_cast<int>(points.size()) ? std::next(points.begin(), frame) : std::prev(points.end());
    setTime(at->first - path->getFirstTime());
}

double PathAnimation::getFrameTime(int frame)
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path || frame < 0 || frame >= getFrameCount())
        return 0.0;
    return std::next(path->getTimeControlPointMap().begin(), frame)->first - path->getFirstTime();
}

int PathAnimation::getState()
{
    return _callback->getPause() ? PAUSED : PLAYING;
}

void PathAnimation::setState(int state)
{
    switch (untoggled(state))
    {
    case PLAYING: _callback->setPause(false); break;
    case STOPPED:
        _callback->setPause(true);
        setTime(0.0);
        break;
    case PAUSED: _callback->setPause(true); break;
    default: break;
    }
}

int PathAnimation::getLoopMode()
{
    const osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path)
        return ONCE;
    switch (path->getLoopMode())
    {
    case osg::AnimationPath::SWING: return SWING;
    case osg::AnimationPath::LOOP: return LOOP;
    default: return ONCE;
    }
}

void PathAnimation::setLoopMode(int mode)
{
    osg::AnimationPath* path = _callback->getAnimationPath();
    if (!path)
        return;
    switch (mode)
    {
    case ONCE: path->setLoopMode(osg::AnimationPath::NO_LOOPING); break;
    case LOOP: path->setLoopMode(osg::AnimationPath::LOOP); break;
    case SWING: path->setLoopMode(osg::AnimationPath::SWING); break;
    default: break;
    }
}

double PathAnimation::getSpeed()
{
    return _callback->getTimeMultiplier();
}

void PathAnimation::setSpeed(double speed)
{
    if (_elapsed)
    {
        _elapsed->setTimeMultiplier(speed);
        return;
    }
    // The animation keeps its place along the path.
    const double time = getTime();
    _callback->setTimeMultiplier(speed);
    setTime(time);
}

NodePathAnimation::NodePathAnimation(osg::AnimationPathCallback* callback, osg::Node* node)
    : PathAnimation(callback), _node(node)
{
}

std::string NodePathAnimation::getName()
{
    return _node->getName();
}

void NodePathAnimation::apply()
{
    quv::placeOnPath(*_callback, *_node);
}

TexMatPathAnimation::TexMatPathAnimation(osg::AnimationPathCallback* callback, osg::TexMat* texMat, osg::Object* owner)
    : PathAnimation(callback), _texMat(texMat), _owner(owner)
{
}

std::string TexMatPathAnimation::getName()
{
    return _owner->getName();
}

void TexMatPathAnimation::apply()
{
    osg::Matrixd matrix;
    if (quv::pathMatrix(*_callback, matrix))
        _texMat->setMatrix(matrix);
}

// --- The search ---

CollectAnimationVisitor::CollectAnimationVisitor(const std::string& subNode, unsigned options,
                                                 const std::string& animation, bool expand, AnimationList& found)
    : NamedNodeVisitor(subNode, options), _animation(animation), _expand(expand), _found(found)
{
}

bool CollectAnimationVisitor::firstMet(const osg::Referenced* object)
{
    return _wrapped.insert(object).second;
}

void CollectAnimationVisitor::collectNodePath(osg::Node& node)
{
    auto* callback = dynamic_cast<osg::AnimationPathCallback*>(node.getUpdateCallback());
    if (node.asTransform() && callback && callback->getAnimationPath() && firstMet(callback))
        _found.push_back(new NodePathAnimation(callback, &node));
}

void CollectAnimationVisitor::collectSequence(osg::Node& node)
{
    auto* sequence = dynamic_cast<osg::Sequence*>(&node);
    if (sequence && firstMet(sequence))
        _found.push_back(new SequenceAnimation(sequence));
}

void CollectAnimationVisitor::collectParticleSystem(osg::Node& node)
{
    auto* system = dynamic_cast<quvfx::ParticleSystem*>(&node);
    if (system && firstMet(system))
        _found.push_back(new ParticleSystemAnimation(system));
}

void CollectAnimationVisitor::collectManager(osg::Node& node)
{
    auto* manager = dynamic_cast<osgAnimation::BasicAnimationManager*>(node.getUpdateCallback());
    if (!manager || !firstMet(manager))
        return;
    const osgAnimation::AnimationList& animations = manager->getAnimationList();
    if (!_animation.empty())
    {
        auto named = std::find_if(animations.begin(), animations.end(),
                                  [this](const auto& animation) { return animation->getName() == _animation; });
        if (named != animations.end())
            _found.push_back(new OSGAnimation(&node, manager, named->get()));
        return;
    }
    _found.push_back(new OSGAnimation(&node, manager, nullptr));
    if (_expand)
        for (const auto& animation : animations)
            _found.push_back(new OSGAnimation(&node, manager, animation.get()));
}

void CollectAnimationVisitor::collectStateSet(osg::StateSet* stateSet, osg::Object& owner)
{
    if (!stateSet)
        return;
    for (unsigned unit = 0; unit < stateSet->getTextureAttributeList().size(); ++unit)
    {
        auto* texMat = dynamic_cast<osg::TexMat*>(stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXMAT));
        auto* callback = texMat ? dynamic_cast<osg::AnimationPathCallback*>(texMat->getUserData()) : nullptr;
        if (callback && callback->getAnimationPath() && firstMet(callback))
            _found.push_back(new TexMatPathAnimation(callback, texMat, &owner));
        auto* texture = dynamic_cast<osg::Texture*>(stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
        for (unsigned i = 0; texture && i < texture->getNumImages(); ++i)
        {
            auto* stream = dynamic_cast<osg::ImageStream*>(texture->getImage(i));
            if (stream && firstMet(stream))
                _found.push_back(new ImageStreamAnimation(stream));
        }
    }
}

void CollectAnimationVisitor::apply(osg::Transform& transform)
{
    if (insideMatch || transform.getName() == _name)
        collectNodePath(transform);
    NamedNodeVisitor::apply(static_cast<osg::Node&>(transform));
}

void CollectAnimationVisitor::apply(osg::Sequence& sequence)
{
    if (insideMatch || sequence.getName() == _name)
        collectSequence(sequence);
    NamedNodeVisitor::apply(static_cast<osg::Node&>(sequence));
}

bool CollectAnimationVisitor::handleNode(osg::Node& node)
{
    // A search that visits only its root reaches the root here alone.
    collectNodePath(node);
    collectSequence(node);
    collectParticleSystem(node);
    collectManager(node);
    collectStateSet(node.getStateSet(), node);
    return true;
}

bool CollectAnimationVisitor::handleDrawable(osg::Drawable& drawable)
{
    collectStateSet(drawable.getStateSet(), drawable);
    return true;
}

void collectAnimations(osg::Node* root, const std::string& name, int options, AnimationList& found, bool all)
{
    if (!root)
        return;
    const std::string::size_type split = name.rfind("::");
    const std::string subNode = split == std::string::npos ? name : name.substr(0, split);
    const std::string animation = split == std::string::npos ? std::string() : name.substr(split + 2);
    CollectAnimationVisitor visitor(subNode, static_cast<unsigned>(options), animation, all, found);
    visitor.visit(*root);
}

} // namespace AnimationUtils
