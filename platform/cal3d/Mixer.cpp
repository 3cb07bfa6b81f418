#include "platform/cal3d/Mixer.h"

#include <cal3d/bone.h>
#include <cal3d/coreanimation.h>
#include <cal3d/coremodel.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>
#include <cal3d/skeleton.h>

#include <algorithm>
#include <cmath>

namespace osgCal3D {

namespace {

// The duration of the animation, 0 for none.
double durationOf(CalCoreAnimation* core) { return core ? core->getDuration() : 0.0; }

} // namespace

MixerAnimation::MixerAnimation(CalCoreAnimation* core, int animationIndex, Kind animationKind)
    : CalAnimation(core), index(animationIndex), kind(animationKind)
{
    setType(kind == ACTION ? TYPE_ACTION : TYPE_CYCLE);
}

Mixer::Mixer(CalModel* model) : _model(model) {}

Mixer::~Mixer() = default;

void Mixer::notify(const std::shared_ptr<MixerAnimation>& animation, bool ended, bool userTriggered)
{
    _notices.push_back(Notice{animation, ended, userTriggered});
}

std::vector<Mixer::Notice> Mixer::takeNotices()
{
    std::vector<Notice> taken;
    taken.swap(_notices);
    return taken;
}

bool Mixer::startAction(int index, float delayIn, float delayOut, float weightTarget, bool autoLock,
                        float startTime, float speed)
{
    auto action = std::make_shared<MixerAnimation>(_model->getCoreModel()->getCoreAnimation(index), index,
                                                   MixerAnimation::ACTION);
    action->delayIn = delayIn;
    action->delayOut = delayOut;
    action->weightTarget = weightTarget;
    action->autoLock = autoLock;
    action->time = startTime > 0.0f ? startTime : 0.0f;
    action->speed = speed > 0.0f ? speed : 1.0f;
    action->weight = delayIn > 0.0f ? 0.0f : weightTarget;
    _actions.push_back(action);
    return true;
}

void Mixer::fadeOut(MixerAnimation& animation, float delay)
{
    animation.stopping = true;
    animation.fadeFrom = animation.weight;
    animation.fadeTo = 0.0f;
    animation.fadeDuration = delay > 0.0f ? delay : 0.0f;
    animation.fadeElapsed = 0.0f;
    if (delay <= 0.0f)
        animation.finished = true;
}

void Mixer::stopAction(int index, float delay)
{
    for (const auto& action : _actions)
        if (action->index == index && !action->stopping && !action->finished)
        {
            fadeOut(*action, delay);
            notify(action, false, true);
            if (action->finished)
                notify(action, true, true);
        }
    removeFinished(_actions);
}

void Mixer::startCycle(int index, float weight, float delay)
{
    auto found = std::find_if(_cycles.begin(), _cycles.end(), [&](const auto& c) { return c->index == index; });
    std::shared_ptr<MixerAnimation> cycle;
    if (found != _cycles.end())
        cycle = *found;
    else
    {
        cycle = std::make_shared<MixerAnimation>(_model->getCoreModel()->getCoreAnimation(index), index,
                                                 MixerAnimation::CYCLE);
        _cycles.push_back(cycle);
    }
    cycle->stopping = false;
    cycle->fadeFrom = cycle->weight;
    cycle->fadeTo = weight;
    cycle->fadeDuration = delay > 0.0f ? delay : 0.0f;
    cycle->fadeElapsed = 0.0f;
    if (delay <= 0.0f)
        cycle->weight = weight;
}

void Mixer::stopCycle(int index, float delay)
{
    for (const auto& cycle : _cycles)
        if (cycle->index == index && !cycle->stopping)
        {
            fadeOut(*cycle, delay);
            notify(cycle, false, true);
            if (cycle->finished)
                notify(cycle, true, true);
        }
    removeFinished(_cycles);
}

void Mixer::setCycle(int index, float delay)
{
    std::vector<int> others;
    for (const auto& cycle : _cycles)
        if (cycle->index != index)
            others.push_back(cycle->index);
    for (int other : others)
        stopCycle(other, delay);
    if (index >= 0)
        startCycle(index, 1.0f, delay);
}

void Mixer::removeFinished(Animations& animations)
{
    animations.erase(std::remove_if(animations.begin(), animations.end(), [](const auto& a) { return a->finished; }),
                     animations.end());
}

MixerAnimation* Mixer::firstAction(int index) const
{
    for (const auto& action : _actions)
        if (action->index == index)
            return action.get();
    return nullptr;
}

float Mixer::getActionTime(int index) const
{
    const MixerAnimation* action = firstAction(index);
    return action ? static_cast<float>(action->time) : 0.0f;
}

void Mixer::setActionTime(int index, float time)
{
    for (const auto& action : _actions)
        if (action->index == index)
            action->time = time;
}

float Mixer::getActionSpeed(int index) const
{
    const MixerAnimation* action = firstAction(index);
    return action ? action->speed : 0.0f;
}

void Mixer::setActionSpeed(int index, float speed)
{
    for (const auto& action : _actions)
        if (action->index == index)
            action->speed = speed;
}

bool Mixer::isActionRunning(int index) const
{
    return std::any_of(_actions.begin(), _actions.end(), [&](const auto& a) {
        return (index < 0 || a->index == index) && !a->locked && !a->finished;
    });
}

bool Mixer::isCycleRunning(int index) const
{
    return std::any_of(_cycles.begin(), _cycles.end(),
                       [&](const auto& c) { return (index < 0 || c->index == index) && !c->finished; });
}

void Mixer::updateAnimation(float deltaTime)
{
    _cycleClock += static_cast<double>(deltaTime) * _cycleSpeed;
    for (const auto& action : _actions)
        advanceAction(action, deltaTime);
    for (const auto& cycle : _cycles)
        advanceCycle(cycle, deltaTime);
    removeFinished(_actions);
    removeFinished(_cycles);
}

void Mixer::advanceAction(const std::shared_ptr<MixerAnimation>& held, float deltaTime)
{
    MixerAnimation& action = *held;
    if (action.finished || action.locked)
        return;
    if (action.stopping)
    {
        action.fadeElapsed += deltaTime;
        if (action.fadeElapsed >= action.fadeDuration)
        {
            action.weight = 0.0f;
            action.finished = true;
            notify(held, true, true);
        }
        else
            action.weight = action.fadeFrom * (1.0f - action.fadeElapsed / action.fadeDuration);
        return;
    }
    const double step = static_cast<double>(deltaTime) * action.speed;
    action.time += step;
    action.played += step;
    const double duration = durationOf(action.getCoreAnimation());
    if (action.time >= duration)
    {
        if (action.autoLock)
        {
            action.locked = true;
            action.time = duration;
            action.weight = action.weightTarget;
        }
        else
        {
            if (!action.fadingNotified)
                notify(held, false, false);
            action.finished = true;
        }
        action.fadingNotified = true;
        notify(held, true, false);
        return;
    }
    float in = 1.0f;
    if (action.delayIn > 0.0f)
        in = static_cast<float>(std::min(1.0, action.played / action.delayIn));
    float out = 1.0f;
    if (!action.autoLock && action.delayOut > 0.0f && action.time > duration - action.delayOut)
    {
        out = static_cast<float>((duration - action.time) / action.delayOut);
        if (!action.fadingNotified)
        {
            action.fadingNotified = true;
            notify(held, false, false);
        }
    }
    action.weight = action.weightTarget * std::min(in, out);
    action.setTime(static_cast<float>(action.time));
}

void Mixer::advanceCycle(const std::shared_ptr<MixerAnimation>& held, float deltaTime)
{
    MixerAnimation& cycle = *held;
    if (cycle.finished)
        return;
    if (cycle.fadeElapsed < cycle.fadeDuration)
    {
        cycle.fadeElapsed += deltaTime;
        const float share = std::min(1.0f, cycle.fadeElapsed / cycle.fadeDuration);
        cycle.weight = cycle.fadeFrom + (cycle.fadeTo - cycle.fadeFrom) * share;
    }
    else
        cycle.weight = cycle.fadeTo;
    if (cycle.stopping && cycle.fadeElapsed >= cycle.fadeDuration)
    {
        cycle.finished = true;
        notify(held, true, true);
    }
}

void Mixer::blend(const Animations& animations) const
{
    CalSkeleton* skeleton = _model->getSkeleton();
    std::vector<CalBone*>& bones = skeleton->getVectorBone();
    for (const auto& animation : animations)
    {
        CalCoreAnimation* core = animation->getCoreAnimation();
        if (!core || animation->weight <= 0.0f)
            continue;
        const double duration = durationOf(core);
        double time = animation->kind == MixerAnimation::CYCLE
                          ? (duration > 0.0 ? std::fmod(_cycleClock, duration) : 0.0)
                          : std::min(std::max(animation->time, 0.0), duration);
        if (time < 0.0)
            time += duration;
        for (CalCoreTrack* track : core->getListCoreTrack())
        {
            const int boneId = track->getCoreBoneId();
            if (boneId < 0 || boneId >= static_cast<int>(bones.size()))
                continue;
            CalVector translation;
            CalQuaternion rotation;
            track->getState(static_cast<float>(time), translation, rotation);
            bones[static_cast<std::size_t>(boneId)]->blendState(animation->weight, translation, rotation);
        }
    }
}

void Mixer::updateSkeleton()
{
    CalSkeleton* skeleton = _model->getSkeleton();
    skeleton->clearState();
    blend(_actions);
    skeleton->lockState();
    blend(_cycles);
    skeleton->lockState();
    skeleton->calculateState();
    if (!_overrides.empty())
    {
        applyOverrides();
        skeleton->calculateState();
    }
}

void Mixer::applyOverrides()
{
    std::vector<CalBone*>& bones = _model->getSkeleton()->getVectorBone();
    for (const auto& [index, o] : _overrides)
    {
        if (index < 0 || index >= static_cast<int>(bones.size()))
            continue;
        CalBone* bone = bones[static_cast<std::size_t>(index)];
        if (o.rotate)
            bone->setRotation(o.rotation);
        else if (o.lockRotation)
            bone->setRotation(o.lockedRotation);
        CalVector translation = bone->getTranslation();
        if (o.translate)
            translation = o.translation;
        else if (o.lockTranslation)
            translation = o.lockedTranslation;
        translation += o.offset;
        bone->setTranslation(translation);
    }
}

void Mixer::rotateBone(int bone, const CalQuaternion& rotation)
{
    Override& o = _overrides[bone];
    o.rotate = true;
    o.rotation = rotation;
}

void Mixer::translateBone(int bone, const CalVector& translation)
{
    Override& o = _overrides[bone];
    o.translate = true;
    o.translation = translation;
}

void Mixer::offsetBone(int bone, const CalVector& offset) { _overrides[bone].offset = offset; }

void Mixer::lockBone(int bone, bool rotation, bool translation)
{
    CalBone* calBone = _model->getSkeleton()->getBone(bone);
    Override& o = _overrides[bone];
    if (rotation && !o.lockRotation)
        o.lockedRotation = calBone->getRotation();
    if (translation && !o.lockTranslation)
        o.lockedTranslation = calBone->getTranslation() - o.offset;
    o.lockRotation = rotation;
    o.lockTranslation = translation;
}

} // namespace osgCal3D
