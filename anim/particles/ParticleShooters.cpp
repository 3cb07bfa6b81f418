#include "anim/particles/ParticleShooters.h"

#include <cmath>

#include <osg/Math>

namespace quvfx {

namespace {

osg::Vec3f sphericalDirection(double u1, double u2)
{
    double phi = 2.0 * osg::PI * u1;
    double theta = std::acos(2.0 * u2 - 1.0);
    return osg::Vec3f(static_cast<float>(std::cos(phi) * std::sin(theta)),
                      static_cast<float>(std::sin(phi) * std::sin(theta)), static_cast<float>(std::cos(theta)));
}

// The unit direction tilted from -Z by the angle in degrees towards the azimuth.
osg::Vec3f tiltedDown(double azimuth, double degrees)
{
    if (degrees == 0.0)
        return osg::Vec3f(0.0f, 0.0f, -1.0f);
    osg::Vec3f direction(static_cast<float>(std::cos(azimuth)), static_cast<float>(std::sin(azimuth)),
                         static_cast<float>(-1.0 / std::tan(osg::DegreesToRadians(degrees))));
    direction.normalize();
    return direction;
}

} // namespace

osg::Vec3f ParticleShooter::randomDirection(ParticleSystem& system)
{
    double ua = system.nextRandomUniform();
    double ub = system.nextRandomUniform();
    return sphericalDirection(ua, ub);
}

// --- Sphere ---

ParticleSphereShooter::ParticleSphereShooter(const ParticleSphereShooter& other, const osg::CopyOp& copyop)
    : ParticleShooter(other, copyop),
      _randomDirection(other._randomDirection),
      _emitSource(other._emitSource),
      _radius(other._radius)
{
}

void ParticleSphereShooter::initParticle(ParticleSystem& system, ParticleSystem::Particle& particle)
{
    double u1 = system.nextRandomUniform();
    double u2 = system.nextRandomUniform();
    osg::Vec3f outward = sphericalDirection(u1, u2);
    double distance = _emitSource == 1 ? _radius : _radius * std::sqrt(system.nextRandomUniform());
    particle.position = outward * static_cast<float>(distance);
    particle.startVelocity = _randomDirection ? randomDirection(system) : outward;
}

void ParticleSphereShooter::setParameter(int code, float value)
{
    if (code == RadiusParameter)
        _radius = value;
}

float ParticleSphereShooter::getParameter(int code) const
{
    return code == RadiusParameter ? _radius : 0.0f;
}

// --- Cone ---

ParticleConeShooter::ParticleConeShooter(const ParticleConeShooter& other, const osg::CopyOp& copyop)
    : ParticleShooter(other, copyop),
      _randomDirection(other._randomDirection),
      _emitSource(other._emitSource),
      _angle(other._angle),
      _radius(other._radius),
      _length(other._length)
{
}

void ParticleConeShooter::initParticle(ParticleSystem& system, ParticleSystem::Particle& particle)
{
    double phi = 2.0 * osg::PI * system.nextRandomUniform();
    bool onRim = _emitSource == 1 || _emitSource == 3;
    double fraction = onRim ? 1.0 : std::sqrt(system.nextRandomUniform());
    particle.position = osg::Vec3f(static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), 0.0f)
                      * static_cast<float>(fraction * _radius);
    if (_emitSource == 2 || _emitSource == 3)
    {
        osg::Vec3f ray = tiltedDown(phi, fraction * _angle);
        particle.position += ray * static_cast<float>(system.nextRandomUniform() * _length);
    }
    if (_randomDirection)
    {
        double tilt = system.nextRandomUniform();
        double azimuth = 2.0 * osg::PI * system.nextRandomUniform();
        particle.startVelocity = tiltedDown(azimuth, tilt * _angle);
    }
    else
        particle.startVelocity = tiltedDown(phi, fraction * _angle);
}

void ParticleConeShooter::setParameter(int code, float value)
{
    if (code == RadiusParameter)
        _radius = value;
    else if (code == AngleParameter)
        _angle = value;
    else if (code == LengthParameter)
        _length = value;
}

float ParticleConeShooter::getParameter(int code) const
{
    switch (code)
    {
    case RadiusParameter:
        return _radius;
    case AngleParameter:
        return _angle;
    case LengthParameter:
        return _length;
    default:
        return 0.0f;
    }
}

// --- Box ---

ParticleBoxShooter::ParticleBoxShooter(const ParticleBoxShooter& other, const osg::CopyOp& copyop)
    : ParticleShooter(other, copyop), _randomDirection(other._randomDirection), _size(other._size)
{
}

void ParticleBoxShooter::initParticle(ParticleSystem& system, ParticleSystem::Particle& particle)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        double u = system.nextRandomUniform();
        particle.position[axis] = static_cast<float>(u * _size[axis] - _size[axis] / 2.0);
    }
    particle.startVelocity = _randomDirection ? randomDirection(system) : osg::Vec3f(0.0f, 0.0f, -1.0f);
}

void ParticleBoxShooter::setParameter(int code, float value)
{
    if (code >= SizeXParameter && code <= SizeZParameter)
        _size[code - SizeXParameter] = value;
}

float ParticleBoxShooter::getParameter(int code) const
{
    return code >= SizeXParameter && code <= SizeZParameter ? _size[code - SizeXParameter] : 0.0f;
}

} // namespace quvfx
