#pragma once
// Paths built directly from their classes for the path tests: points with a
// position (and optionally other channels) at given times.

#include "anim/paths/QuvAnimationPath.h"

#include <osg/Quat>
#include <osg/Vec3f>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace pathtest {

using Path = osg::ref_ptr<QuvAnimationPath>;
using Point = osg::ref_ptr<QuvControlPoint>;

// A point whose channel holds the value.
inline Point point(int channel, const osg::Vec4f& value)
{
    Point p = new QuvControlPoint;
    p->setData(channel, value);
    return p;
}

inline Point positionPoint(float x, float y = 0.0f, float z = 0.0f) { return point(0, osg::Vec4f(x, y, z, 0.0f)); }

// A path through positions (x, 0, 0) at the times.
inline Path linePath(std::initializer_list<std::pair<float, float>> timesAndX, int loopMode = 0)
{
    Path path = new QuvAnimationPath;
    for (const auto& [time, x] : timesAndX)
        path->addControlPoint(positionPoint(x).get(), time);
    path->setLoopMode(loopMode);
    return path;
}

// The path's position after setTime.
inline osg::Vec3f positionAt(QuvAnimationPath& path, float time)
{
    path.setTime(time);
    float xyz[3];
    path.getPosition(xyz, 0);
    return osg::Vec3f(xyz[0], xyz[1], xyz[2]);
}

inline float xAt(QuvAnimationPath& path, float time) { return positionAt(path, time).x(); }

inline bool finite(const osg::Vec4f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()) && std::isfinite(v.w());
}

} // namespace pathtest
