#pragma once
// The event conditions of animation paths. Each fires when a step of the path
// crosses its time; the kinds differ only in how that time is placed again
// after the path changed.

#include "anim/paths/QuvAnimationPath.h"

// Fires at a fixed path time (kind 3); the base of the other kinds.
class PathEventTime : public QuvAnimationPath::EventCondition
{
public:
    PathEventTime(const std::string& name, float time) : EventCondition(name), _time(time) {}
    void begin(QuvAnimationPath& path) override;
    void check(QuvAnimationPath& path) override;
    void recompute(QuvAnimationPath&) override {}
    float getTime() const { return _time; }

protected:
    float _time;
    float _start = 0.0f;
};

// Fires at the end of the path (kind 1).
class PathEventComplete : public PathEventTime
{
public:
    explicit PathEventComplete(const std::string& name) : PathEventTime(name, 0.0f) {}
    void recompute(QuvAnimationPath& path) override;
};

// Fires when a control point is reached (kind 2); silent while no point stands at the index.
class PathEventPoint : public PathEventTime
{
public:
    PathEventPoint(const std::string& name, int index) : PathEventTime(name, 0.0f), _index(index) {}
    void begin(QuvAnimationPath& path) override;
    void check(QuvAnimationPath& path) override;
    void recompute(QuvAnimationPath& path) override;

private:
    int _index;
    bool _valid = false;
};

// Fires when a distance along the path is reached (kind 4).
class PathEventDistance : public PathEventTime
{
public:
    PathEventDistance(const std::string& name, float distance) : PathEventTime(name, 0.0f), _distance(distance) {}
    void recompute(QuvAnimationPath& path) override;

private:
    float _distance;
};
