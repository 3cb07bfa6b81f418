#include "anim/particles/ParticleValue.h"

namespace quvfx {

namespace {

std::uint32_t hashMix(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x45d9f3bu;
    x ^= x >> 16;
    x *= 0x45d9f3bu;
    x ^= x >> 16;
    return x;
}

osg::Vec4f mixColor(const osg::Vec4f& from, const osg::Vec4f& to, double r)
{
    osg::Vec4f result;
    for (int i = 0; i < 4; ++i)
        result[i] = static_cast<float>(from[i] + (to[i] - from[i]) * r);
    return result;
}

} // namespace

double particleRandom(unsigned seed, unsigned salt)
{
    std::uint32_t mixed = hashMix(hashMix(static_cast<std::uint32_t>(salt)) + static_cast<std::uint32_t>(seed));
    return mixed / 4294967295.0;
}

void ParticleValue::setConstant(double c)
{
    Mode = Constant;
    Value1 = Value2 = c;
    Curve1.clearKeys();
    Curve1.addKey(0.0, c);
    Curve2 = Curve1;
}

double ParticleValue::evaluate(double x, unsigned seed, unsigned salt) const
{
    switch (Mode) {
    case Curve:
        return Curve1.evaluate(x);
    case RandomBetweenConstants:
        return Value1 + particleRandom(seed, salt) * (Value2 - Value1);
    case RandomBetweenCurves: {
        double from = Curve1.evaluate(x);
        return from + particleRandom(seed, salt) * (Curve2.evaluate(x) - from);
    }
    default:
        return Value1;
    }
}

bool ParticleValue::operator==(const ParticleValue& other) const
{
    return Mode == other.Mode && Value1 == other.Value1 && Value2 == other.Value2 && Curve1 == other.Curve1
        && Curve2 == other.Curve2;
}

void ParticleColorValue::setConstant(const osg::Vec4f& color)
{
    Value1 = Value2 = color;
    Gradient1.clear();
    Gradient1.addColorKey(0.0, color.r(), color.g(), color.b());
    Gradient1.addColorKey(1.0, color.r(), color.g(), color.b());
    Gradient1.addAlphaKey(0.0, color.a());
    Gradient1.addAlphaKey(1.0, color.a());
    Gradient2 = Gradient1;
}

osg::Vec4f ParticleColorValue::evaluate(double x, unsigned seed, unsigned salt) const
{
    switch (Mode) {
    case Gradient:
        return Gradient1.evaluate(x);
    case RandomBetweenColors:
        return mixColor(Value1, Value2, particleRandom(seed, salt));
    case RandomBetweenGradients:
        return mixColor(Gradient1.evaluate(x), Gradient2.evaluate(x), particleRandom(seed, salt));
    default:
        return Value1;
    }
}

bool ParticleColorValue::operator==(const ParticleColorValue& other) const
{
    return Mode == other.Mode && Value1 == other.Value1 && Value2 == other.Value2
        && Gradient1 == other.Gradient1 && Gradient2 == other.Gradient2;
}

} // namespace quvfx
