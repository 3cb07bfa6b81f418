// The animation kinds that are not paths: sequences, image streams and
// osgAnimation managers.

#include "anim/AnimationUtils.h"

#include "anim/AnimationAdapters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace AnimationUtils {

// --- Sequences ---

SequenceAnimation::SequenceAnimation(osg::Sequence* sequence) : _sequence(sequence)
{
}

std::string SequenceAnimation::getName()
{
    return _sequence->getName();
}

int SequenceAnimation::repeats() const
{
    float speed = 0.0f;
    int count = 0;
    _sequence->getDuration(speed, count);
    return count;
}

float SequenceAnimation::speedValue() const
{
    float speed = 0.0f;
    int count = 0;
    _sequence->getDuration(speed, count);
    return speed;
}

void SequenceAnimation::setRepeats(float speed, int count)
{
    _sequence->setDuration(speed, count);
}

void SequenceAnimation::startKeepingFrame()
{
    // Starting rewinds a sequence to before its first frame.
    const int frame = _sequence->getValue();
    _sequence->setMode(osg::Sequence::START);
    _sequence->setValue(frame);
}

double SequenceAnimation::getDuration()
{
    if (_duration == 0.0)
        for (unsigned frame = 0; frame < _sequence->getNumFrames(); ++frame)
            _duration += _sequence->getTime(frame);
    return _duration;
}

double SequenceAnimation::getTime()
{
    const int frame = _sequence->getValue();
    return frame >= 0 && frame < getFrameCount() ? getFrameTime(frame) : 0.0;
}

void SequenceAnimation::setTime(double seconds)
{
    const int count = getFrameCount();
    if (count == 0)
        return;
    int chosen = count - 1;
    double start = 0.0;
    for (int frame = 0; frame < count; ++frame)
    {
        if (seconds <= start)
        {
            // The frame before wins when its start lies nearer.
            const bool previousNearer =
                frame > 0 && std::fabs(start - seconds) > std::fabs(start - _sequence->getTime(frame - 1) - seconds);
            chosen = previousNearer ? frame - 1 : frame;
            break;
        }
        start += _sequence->getTime(frame);
    }
    _sequence->setValue(chosen);
}

int SequenceAnimation::getFrameCount()
{
    return static_cast<int>(_sequence->getNumFrames());
}

int SequenceAnimation::getFrame()
{
    return std::max(_sequence->getValue(), 0);
}

void SequenceAnimation::setFrame(int frame)
{
    if (frame >= 0 && frame < getFrameCount())
        _sequence->setValue(frame);
}

double SequenceAnimation::getFrameTime(int frame)
{
    if (frame < 0 || frame >= getFrameCount())
        return 0.0;
    double start = 0.0;
    for (int before = 0; before < frame; ++before)
        start += _sequence->getTime(before);
    return start;
}

int SequenceAnimation::getState()
{
    switch (_sequence->getMode())
    {
    case osg::Sequence::STOP: return STOPPED;
    case osg::Sequence::PAUSE: return PAUSED;
    default: return PLAYING;
    }
}

void SequenceAnimation::setState(int state)
{
    switch (untoggled(state))
    {
    case PLAYING:
        if (_sequence->getMode() == osg::Sequence::STOP)
        {
            _sequence->setMode(osg::Sequence::START);
            if (repeats() > 0)
                setRepeats(speedValue(), repeats());
        }
        else
        {
            startKeepingFrame();
        }
        if (repeats() == 0)
            setRepeats(speedValue(), -1);
        break;
    case STOPPED:
        _sequence->setMode(osg::Sequence::STOP);
        setTime(0.0);
        if (repeats() > 0)
            setRepeats(speedValue(), repeats());
        break;
    case PAUSED: _sequence->setMode(osg::Sequence::PAUSE); break;
    default: break;
    }
}

int SequenceAnimation::getLoopMode()
{
    if (repeats() >= 0)
        return ONCE;
    osg::Sequence::LoopMode mode;
    int begin = 0, end = 0;
    _sequence->getInterval(mode, begin, end);
    return mode == osg::Sequence::SWING ? SWING : LOOP;
}

void SequenceAnimation::setLoopMode(int mode)
{
    if (mode == ONCE)
    {
        setRepeats(speedValue(), 1);
        return;
    }
    if (mode != LOOP && mode != SWING)
        return;
    const int frame = _sequence->getValue();
    osg::Sequence::LoopMode current;
    int begin = 0, end = 0;
    _sequence->getInterval(current, begin, end);
    _sequence->setInterval(mode == LOOP ? osg::Sequence::LOOP : osg::Sequence::SWING, begin, end);
    _sequence->setValue(-1);
    setRepeats(speedValue(), -1);
    _sequence->setValue(frame);
}

double SequenceAnimation::getSpeed()
{
    const float value = speedValue();
    if (value == FLT_MAX)
        return 0.0;
    return value != 0.0f ? 1.0 / value : FLT_MAX;
}

void SequenceAnimation::setSpeed(double speed)
{
    setRepeats(speed == 0.0 ? FLT_MAX : static_cast<float>(1.0 / speed), repeats());
    startKeepingFrame();
}

// --- Image streams ---

ImageStreamAnimation::ImageStreamAnimation(osg::ImageStream* stream) : _stream(stream)
{
}

std::string ImageStreamAnimation::getName()
{
    return _stream->getName();
}

double ImageStreamAnimation::getDuration()
{
    if (_length == 0.0)
        _length = _stream->getLength();
    return _length;
}

double ImageStreamAnimation::getTime()
{
    return _stream->getReferenceTime();
}

void ImageStreamAnimation::setTime(double seconds)
{
    _stream->setReferenceTime(seconds);
}

int ImageStreamAnimation::getState()
{
    switch (_stream->getStatus())
    {
    case osg::ImageStream::PLAYING: return PLAYING;
    case osg::ImageStream::PAUSED: return PAUSED;
    default: return STOPPED;
    }
}

void ImageStreamAnimation::setState(int state)
{
    switch (untoggled(state))
    {
    case PLAYING: _stream->play(); break;
    case STOPPED:
        _stream->pause();
        _stream->rewind();
        break;
    case PAUSED: _stream->pause(); break;
    default: break;
    }
}

int ImageStreamAnimation::getLoopMode()
{
    return _stream->getLoopingMode() == osg::ImageStream::LOOPING ? LOOP : ONCE;
}

void ImageStreamAnimation::setLoopMode(int mode)
{
    if (mode == ONCE)
        _stream->setLoopingMode(osg::ImageStream::NO_LOOPING);
    else if (mode == LOOP)
        _stream->setLoopingMode(osg::ImageStream::LOOPING);
}

// --- Particle systems ---

int ParticleSystemAnimation::getState()
{
    if (_system->isFinished())
        return STOPPED;
    return _system->getPaused() ? PAUSED : PLAYING;
}

void ParticleSystemAnimation::setState(int state)
{
    switch (untoggled(state))
    {
    case PLAYING: _system->play(); break;
    case STOPPED: _system->stop(); break;
    case PAUSED: _system->setPaused(true); break;
    default: break;
    }
}

void ParticleSystemAnimation::setLoopMode(int mode)
{
    if (mode == ONCE || mode == LOOP)
        _system->setLoop(mode == LOOP);
}

// --- osgAnimation managers ---

OSGAnimation::OSGAnimation(osg::Node* node, osgAnimation::BasicAnimationManager* manager,
                           osgAnimation::Animation* animation)
    : _node(node), _manager(manager), _elapsed(dynamic_cast<quv::ElapsedBasicAnimationManager*>(manager)),
      _animation(animation)
{
}

std::string OSGAnimation::getName()
{
    return _animation ? _node->getName() + "::" + _animation->getName() : _node->getName();
}

double OSGAnimation::getDuration()
{
    if (!_animation)
        return 0.0;
    if (_animation->getDuration() == 0.0)
        _animation->computeDuration();
    return _animation->getDuration();
}

double OSGAnimation::getTime()
{
    if (!_elapsed || !_animation)
        return 0.0;
    const double duration = getDuration();
    // An animation without channels has no length and stands at its start.
    if (duration <= 0.0)
        return 0.0;
    const double since = _elapsed->totalTime - _animation->getStartTime();
    const double into = std::fmod(since, duration);
    return into == 0.0 && since > 0.0 ? duration : into;
}

void OSGAnimation::setTime(double seconds)
{
    if (!_elapsed || !_animation)
        return;
    _animation->setStartTime(_elapsed->totalTime - beforeTheEnd(seconds, getDuration()));
    _animation->update(_elapsed->totalTime, 0);
}

bool OSGAnimation::playsAny() const
{
    const osgAnimation::AnimationList& animations = _manager->getAnimationList();
    return std::any_of(animations.begin(), animations.end(),
                       [this](const auto& animation) { return _manager->isPlaying(animation.get()); });
}

int OSGAnimation::getState()
{
    if (_animation ? !_manager->isPlaying(_animation.get()) : _elapsed && !playsAny())
        return STOPPED;
    return _elapsed && _elapsed->paused ? PAUSED : PLAYING;
}

void OSGAnimation::setState(int state)
{
    switch (untoggled(state))
    {
    case PLAYING:
        if (_elapsed)
            _elapsed->paused = false;
        if (_animation && !_manager->isPlaying(_animation.get()))
        {
            _manager->stopAll();
            _manager->playAnimation(_animation.get(), 0, 1.0f);
        }
        break;
    case STOPPED:
        if (_animation)
            _manager->stopAnimation(_animation.get());
        else
            _manager->stopAll();
        break;
    case PAUSED:
        if (_elapsed)
            _elapsed->paused = true;
        break;
    default: break;
    }
}

int OSGAnimation::getLoopMode()
{
    if (!_animation)
        return ONCE;
    switch (_animation->getPlayMode())
    {
    case osgAnimation::Animation::LOOP: return LOOP;
    case osgAnimation::Animation::PPONG: return SWING;
    default: return ONCE;
    }
}

void OSGAnimation::setLoopMode(int mode)
{
    if (!_animation)
        return;
    switch (mode)
    {
    case ONCE: _animation->setPlayMode(osgAnimation::Animation::ONCE); break;
    case LOOP: _animation->setPlayMode(osgAnimation::Animation::LOOP); break;
    case SWING: _animation->setPlayMode(osgAnimation::Animation::PPONG); break;
    default: break;
    }
}

double OSGAnimation::getSpeed()
{
    return _elapsed ? _elapsed->speed : 1.0;
}

void OSGAnimation::setSpeed(double speed)
{
    if (_elapsed)
        _elapsed->speed = speed;
}

} // namespace AnimationUtils
