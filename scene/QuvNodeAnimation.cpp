// QuvNode members that list the animations found in a node and read or set
// their duration, time, frame, state, speed and loop mode. Each call collects
// the animations anew: getters answer for the first one found (0 when none),
// setters act on every one found.

#include "scene/QuvNode.h"

#include "anim/AnimationUtils.h"

namespace {

using AnimationUtils::Animation;
using AnimationUtils::AnimationList;

// What the getter reads of the first animation; 0 when there is none.
template <class R, class Get>
R first(const AnimationList& found, Get get)
{
    return found.empty() ? R(0) : static_cast<R>(get(*found.front()));
}

template <class Set>
void every(const AnimationList& found, Set set)
{
    for (const auto& animation : found)
        set(*animation);
}

} // namespace

AnimationList QuvNode::collectAnimations(const char* name, int flags, bool all) const
{
    flags = effectiveFlags(flags);
    AnimationList found;
    AnimationUtils::collectAnimations(startNode(flags), name ? name : "", flags, found, all);
    return found;
}

void QuvNode::GetAnimationNames(StringList& names, const char* name, int flags)
{
    for (const auto& animation : collectAnimations(name, flags, true))
        names.push_back(animation->getName());
}

float QuvNode::GetAnimationDuration(const char* name, int flags)
{
    return first<float>(collectAnimations(name, flags, false), [](Animation& a) { return a.getDuration(); });
}

float QuvNode::GetAnimationTime(const char* name, int flags)
{
    return first<float>(collectAnimations(name, flags, false), [](Animation& a) { return a.getTime(); });
}

void QuvNode::SetAnimationTime(float time, const char* name, int flags)
{
    every(collectAnimations(name, flags, false), [time](Animation& a) { a.setTime(time); });
}

int QuvNode::GetAnimationFrameCount(const char* name, int flags)
{
    return first<int>(collectAnimations(name, flags, false), [](Animation& a) { return a.getFrameCount(); });
}

int QuvNode::GetAnimationFrame(const char* name, int flags)
{
    return first<int>(collectAnimations(name, flags, false), [](Animation& a) { return a.getFrame(); });
}

void QuvNode::SetAnimationFrame(int frame, const char* name, int flags)
{
    every(collectAnimations(name, flags, false), [frame](Animation& a) { a.setFrame(frame); });
}

int QuvNode::GetAnimationState(const char* name, int flags)
{
    return first<int>(collectAnimations(name, flags, false), [](Animation& a) { return a.getState(); });
}

void QuvNode::SetAnimationState(int state, const char* name, int flags)
{
    every(collectAnimations(name, flags, false), [state](Animation& a) { a.setState(state); });
}

float QuvNode::GetAnimationSpeed(const char* name, int flags)
{
    return first<float>(collectAnimations(name, flags, false), [](Animation& a) { return a.getSpeed(); });
}

void QuvNode::SetAnimationSpeed(float speed, const char* name, int flags)
{
    every(collectAnimations(name, flags, false), [speed](Animation& a) { a.setSpeed(speed); });
}

int QuvNode::GetAnimationLoopMode(const char* name, int flags)
{
    return first<int>(collectAnimations(name, flags, false), [](Animation& a) { return a.getLoopMode(); });
}

void QuvNode::SetAnimationLoopMode(int mode, const char* name, int flags)
{
    every(collectAnimations(name, flags, false), [mode](Animation& a) { a.setLoopMode(mode); });
}
