#include "anim/particles/ParticleLifetimes.h"

namespace quvfx {

namespace {

// A curve value made constant c, as a new lifetime starts.
ParticleValue constantCurve(double c)
{
    ParticleValue value(c);
    value.Mode = ParticleValue::Curve;
    return value;
}

float times(float a, float b) { return a * b; }
osg::Vec4f times(const osg::Vec4f& a, const osg::Vec4f& b) { return osg::componentMultiply(a, b); }

// The start value replaced, multiplied or offset; other modes keep the current one.
template <typename T> T applied(int mode, const T& current, const T& start, const T& value)
{
    switch (mode)
    {
    case ParticleLifetime::Replace:
        return value;
    case ParticleLifetime::Multiply:
        return times(start, value);
    case ParticleLifetime::Add:
        return start + value;
    default:
        return current;
    }
}

} // namespace

ParticleColorLifetime::ParticleColorLifetime()
{
    Color.Mode = ParticleColorValue::Gradient;
}

ParticleColorLifetime::ParticleColorLifetime(const ParticleColorLifetime& other, const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), ColorMode(other.ColorMode), Color(other.Color)
{
}

void ParticleColorLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double,
                                           unsigned char*)
{
    osg::Vec4f value = Color.evaluate(particle.normalizedAge, particle.seed, _salt);
    particle.color = applied(ColorMode, particle.color, particle.startColor, value);
}

ParticleSizeLifetime::ParticleSizeLifetime() : Size(constantCurve(1.0)) {}

ParticleSizeLifetime::ParticleSizeLifetime(const ParticleSizeLifetime& other, const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), SizeMode(other.SizeMode), Size(other.Size)
{
}

void ParticleSizeLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double,
                                          unsigned char*)
{
    auto value = static_cast<float>(valueAt(Size, particle));
    particle.size = applied(SizeMode, particle.size, particle.startSize, value);
}

ParticleRotationLifetime::ParticleRotationLifetime() : Rotation(constantCurve(0.0)) {}

ParticleRotationLifetime::ParticleRotationLifetime(const ParticleRotationLifetime& other, const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), RotationMode(other.RotationMode), Rotation(other.Rotation)
{
}

void ParticleRotationLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double,
                                              unsigned char*)
{
    auto value = static_cast<float>(valueAt(Rotation, particle));
    particle.rotation = applied(RotationMode, particle.rotation, particle.startRotation, value);
}

ParticleRotationRateLifetime::ParticleRotationRateLifetime() : RotationRate(constantCurve(0.0)) {}

ParticleRotationRateLifetime::ParticleRotationRateLifetime(const ParticleRotationRateLifetime& other,
                                                           const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), RotationRateMode(other.RotationRateMode), RotationRate(other.RotationRate)
{
}

void ParticleRotationRateLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double dt,
                                                  unsigned char*)
{
    auto value = static_cast<float>(valueAt(RotationRate, particle));
    auto step = static_cast<float>(dt);
    if (RotationRateMode == Accelerate)
        particle.rotationRate += value * step;
    else if (RotationRateMode == Damp)
        particle.rotationRate -= particle.rotationRate * value * step;
    else
        particle.rotationRate = applied(RotationRateMode, particle.rotationRate, particle.startRotationRate, value);
}

ParticleSpeedLifetime::ParticleSpeedLifetime() : Speed(constantCurve(1.0)) {}

ParticleSpeedLifetime::ParticleSpeedLifetime(const ParticleSpeedLifetime& other, const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), SpeedMode(other.SpeedMode), Speed(other.Speed)
{
}

void ParticleSpeedLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double dt,
                                           unsigned char*)
{
    double value = valueAt(Speed, particle);
    double startSpeed = particle.startVelocity.length();
    switch (SpeedMode)
    {
    case Replace:
        particle.velocity = withLength(particle.startVelocity, value);
        break;
    case Multiply:
        particle.velocity = withLength(particle.startVelocity, startSpeed * value);
        break;
    case Add:
        particle.velocity = withLength(particle.startVelocity, startSpeed + value);
        break;
    case Accelerate:
        particle.velocity += withLength(particle.startVelocity, value) * static_cast<float>(dt);
        break;
    case Damp:
        particle.velocity -= particle.velocity * static_cast<float>(value * dt);
        break;
    default:
        break;
    }
}

ParticleForceLifetime::ParticleForceLifetime(const ParticleForceLifetime& other, const osg::CopyOp& copyop)
    : ParticleLifetime(other, copyop), Force(other.Force), Scale(other.Scale)
{
}

void ParticleForceLifetime::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double dt,
                                           unsigned char*)
{
    particle.velocity += Force * static_cast<float>(valueAt(Scale, particle) * dt);
}

} // namespace quvfx
