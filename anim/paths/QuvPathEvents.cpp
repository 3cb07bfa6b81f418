#include "anim/paths/QuvPathEvents.h"

#include "core/EventKinds.h"
#include "events/QuvEventManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

// ---- Conditions

void PathEventTime::begin(QuvAnimationPath& path) { _start = path.getTime(); }

void PathEventTime::check(QuvAnimationPath& path)
{
    if (path.crossed(_time, _start, path.getTime()))
        path.queueEvent(getName(), _time);
}

void PathEventComplete::recompute(QuvAnimationPath& path) { _time = path.getDuration(); }

void PathEventPoint::begin(QuvAnimationPath& path)
{
    if (_valid)
        PathEventTime::begin(path);
}

void PathEventPoint::check(QuvAnimationPath& path)
{
    if (_valid)
        PathEventTime::check(path);
}

void PathEventPoint::recompute(QuvAnimationPath& path)
{
    _valid = path.checkIndex(_index) >= 0;
    if (_valid)
        _time = path.getTimeAtControlPoint(_index);
}

void PathEventDistance::recompute(QuvAnimationPath& path) { _time = path.getTimeAtDistance(_distance); }

// ---- The path's list

void QuvAnimationPath::addEvent(const std::string& name, int kind, float value)
{
    osg::ref_ptr<EventCondition> condition;
    switch (kind)
    {
    case 1: condition = new PathEventComplete(name); break;
    case 2:
        // A value no int can hold (or no number) names no point rather than an undefined one.
        condition = new PathEventPoint(name, std::fabs(value) < 2.0e9f ? static_cast<int>(value) : INT_MAX);
        break;
    case 3: condition = new PathEventTime(name, value); break;
    case 4: condition = new PathEventDistance(name, value); break;
    default: return;
    }
    _events.push_back(condition);
    condition->recompute(*this);
}

void QuvAnimationPath::removeEvent(const std::string& name)
{
    _events.erase(std::remove_if(_events.begin(), _events.end(),
                                 [&name](const osg::ref_ptr<EventCondition>& e) { return e->getName() == name; }),
                  _events.end());
}

void QuvAnimationPath::clearEvents() { _events.clear(); }

// The conditions are walked over a copy of the list: placing a time queries
// the path, and nothing here may see the list change under it.
void QuvAnimationPath::recomputeEvents()
{
    const std::vector<osg::ref_ptr<EventCondition>> events = _events;
    for (const auto& e : events)
        e->recompute(*this);
}

void QuvAnimationPath::beginEvents()
{
    for (const auto& e : _events)
        e->begin(*this);
}

void QuvAnimationPath::checkEvents()
{
    for (const auto& e : _events)
        e->check(*this);
}

void QuvAnimationPath::queueEvent(const std::string& name, float time) { _pendingEvents.emplace_back(time, name); }

void QuvAnimationPath::sendPendingEvents()
{
    if (_pendingEvents.empty())
        return;
    // Handlers may set the time, change the conditions or remove the path:
    // the list leaves the path before the first one runs.
    std::vector<std::pair<float, std::string>> pending;
    pending.swap(_pendingEvents);
    const int id = GetID();
    for (const auto& entry : pending)
        QuvEventManager::get().sendEvent(PathEvent(id, entry.first, entry.second.c_str()));
}

// ---- Crossing

bool QuvAnimationPath::crossed(float a, float b, float c)
{
    rebuild();
    const float duration = getDuration();
    if (!(duration > 0.0f))
        return false;
    const double d = duration;
    double ea = a, eb = b, ec = c;
    if (_loopMode == 0)
    {
        ea = std::clamp(ea, 0.0, d);
        eb = std::clamp(eb, 0.0, d);
        ec = std::clamp(ec, 0.0, d);
    }
    if (eb == ec)
        return false;
    const bool zero = ea == 0.0;
    // The pass that holds the earlier end of the step (the later end for an
    // event at time 0), as a whole number of durations.
    auto passOf = [&](double v) {
        double k = std::trunc(v / d);
        return v < 0.0 ? k - 1.0 : k;
    };
    switch (_loopMode)
    {
    case 1:
    case 3:
    {
        if (eb > ec)
            std::swap(eb, ec);
        ea += passOf(zero ? ec : eb) * d;
        break;
    }
    case 2:
    {
        // A time in a backward half is mirrored inside its own pass.
        auto mirror = [d](double& y) {
            double j = std::trunc(y / d);
            if (y < 0.0)
                j = 1.0 - j;
            if (std::fmod(j, 2.0) != 1.0)
                return false;
            double r = std::fmod(y, d);
            if (r < 0.0)
                r += d;
            y = (y - r) + (d - r);
            return true;
        };
        const bool mirroredB = mirror(eb);
        const bool mirroredC = mirror(ec);
        if (eb > ec)
            std::swap(eb, ec);
        double k = passOf(zero ? ec : eb);
        if (std::fmod(std::fabs(k), 2.0) == 1.0)
            k += 1.0;
        if (mirroredB && mirroredC)
            k -= 1.0;
        ea += k * d;
        break;
    }
    default:
        if (eb > ec)
            std::swap(eb, ec);
        break;
    }
    return zero ? eb <= ea && ea < ec : eb < ea && ea <= ec;
}
