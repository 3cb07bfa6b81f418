#pragma once
// The tunable quantities of particle processors: a scalar (ParticleValue) or
// a colour (ParticleColorValue) that is a constant, a curve or gradient over a
// parameter the processor chooses, or a per-particle random choice between
// two of either. The random choice is a hash of the particle's seed and the
// value's salt, so a particle keeps its choice for the whole of its life.

#include <cstdint>

#include <osg/Vec4f>

#include "anim/particles/AnimationCurve.h"
#include "anim/particles/ColorGradient.h"

namespace quvfx {

// A repeatable number in 0..1 (both ends included) for a particle's seed and
// a value's salt; the same on every call and every platform.
double particleRandom(unsigned seed, unsigned salt);

// The fields keep the names of the particle file format.
struct ParticleValue
{
    static constexpr std::int32_t Constant = 0;
    static constexpr std::int32_t Curve = 1;
    static constexpr std::int32_t RandomBetweenConstants = 2;
    static constexpr std::int32_t RandomBetweenCurves = 3;

    // Constant 0.
    ParticleValue() { setConstant(0.0); }
    // Constant c.
    explicit ParticleValue(double c) { setConstant(c); }

    // Mode 0 with both values c and both curves the single key (0, c).
    void setConstant(double c);
    // The value at parameter x for the particle's seed; Value1 for an unknown mode.
    double evaluate(double x, unsigned seed, unsigned salt) const;

    bool operator==(const ParticleValue& other) const;
    bool operator!=(const ParticleValue& other) const { return !(*this == other); }

    std::int32_t Mode = Constant;
    double Value1 = 0.0;
    double Value2 = 0.0;
    quv::AnimationCurve Curve1;
    quv::AnimationCurve Curve2;
};

// The fields keep the names of the particle file format.
struct ParticleColorValue
{
    static constexpr std::int32_t Constant = 0;
    static constexpr std::int32_t Gradient = 1;
    static constexpr std::int32_t RandomBetweenColors = 2;
    static constexpr std::int32_t RandomBetweenGradients = 3;

    // Constant white.
    ParticleColorValue() { setConstant(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f)); }

    // Both colours and both gradients become the colour; the mode is kept.
    void setConstant(const osg::Vec4f& color);
    // The colour at parameter x for the particle's seed; Value1 for an unknown mode.
    osg::Vec4f evaluate(double x, unsigned seed, unsigned salt) const;

    bool operator==(const ParticleColorValue& other) const;
    bool operator!=(const ParticleColorValue& other) const { return !(*this == other); }

    std::int32_t Mode = Constant;
    osg::Vec4f Value1;
    osg::Vec4f Value2;
    quv::ColorGradient Gradient1;
    quv::ColorGradient Gradient2;
};

} // namespace quvfx
