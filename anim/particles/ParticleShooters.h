#pragma once
// The processors that decide where a new particle is born and which way it
// starts: inside or on a sphere, on or inside a cone that opens along -Z, or
// inside a box, all centred on the system's origin. They write a position and
// a unit direction, which the start state then scales to the particle's speed.
// Every random number comes from the system's generator, so re-simulation
// reproduces the same shots. Parameters are stored as given, unchecked.

#include <osg/Vec3f>

#include "anim/particles/ParticleSystem.h"

namespace quvfx {

class ParticleShooter : public ParticleSystem::Processor
{
public:
    // Parameter codes shared by all shooters.
    enum Parameter
    {
        RadiusParameter = 0, // sphere, cone
        AngleParameter = 1,  // cone, degrees
        LengthParameter = 2, // cone
        SizeXParameter = 3,  // box
        SizeYParameter = 4,
        SizeZParameter = 5,
    };

    ParticleShooter() = default;
    ParticleShooter(const ParticleShooter& other, const osg::CopyOp& copyop) : ParticleSystem::Processor(other, copyop) {}

    int getPriority() const override { return -10; }

    // Where on the shape particles are born; 0 for a shooter without sources.
    virtual void setEmitSource(int) {}
    virtual int getEmitSource() const { return 0; }
    // A random direction in place of the shape's own.
    virtual void setRandomDirection(bool) {}
    virtual bool getRandomDirection() const { return false; }
    // A shape parameter by code; codes the shooter lacks are ignored and read as 0.
    virtual void setParameter(int, float) {}
    virtual float getParameter(int) const { return 0.0f; }

protected:
    ~ParticleShooter() override = default;
    // A uniformly distributed unit vector from two draws.
    static osg::Vec3f randomDirection(ParticleSystem& system);
};

// EmitSource 1: on the surface; anything else: inside.
class ParticleSphereShooter : public ParticleShooter
{
public:
    ParticleSphereShooter() = default;
    ParticleSphereShooter(const ParticleSphereShooter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleSphereShooter)

    void initParticle(ParticleSystem& system, ParticleSystem::Particle& particle) override;
    void setEmitSource(int source) override { _emitSource = source; }
    int getEmitSource() const override { return _emitSource; }
    void setRandomDirection(bool random) override { _randomDirection = random; }
    bool getRandomDirection() const override { return _randomDirection; }
    void setParameter(int code, float value) override;
    float getParameter(int code) const override;
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }

protected:
    ~ParticleSphereShooter() override = default;

private:
    bool _randomDirection = false;
    int _emitSource = 0;
    float _radius = 1.0f;
};

// EmitSource 0: base disc; 1: base rim; 2: inside the cone; 3: on its mantle.
// Particles leave at an angle from -Z proportional to their distance from the axis.
class ParticleConeShooter : public ParticleShooter
{
public:
    ParticleConeShooter() = default;
    ParticleConeShooter(const ParticleConeShooter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleConeShooter)

    void initParticle(ParticleSystem& system, ParticleSystem::Particle& particle) override;
    void setEmitSource(int source) override { _emitSource = source; }
    int getEmitSource() const override { return _emitSource; }
    void setRandomDirection(bool random) override { _randomDirection = random; }
    bool getRandomDirection() const override { return _randomDirection; }
    void setParameter(int code, float value) override;
    float getParameter(int code) const override;
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    void setLength(float length) { _length = length; }
    float getLength() const { return _length; }

protected:
    ~ParticleConeShooter() override = default;

private:
    bool _randomDirection = false;
    int _emitSource = 0;
    float _angle = 30.0f;
    float _radius = 1.0f;
    float _length = 3.0f;
};

// Inside the box; particles leave along -Z.
class ParticleBoxShooter : public ParticleShooter
{
public:
    ParticleBoxShooter() = default;
    ParticleBoxShooter(const ParticleBoxShooter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleBoxShooter)

    void initParticle(ParticleSystem& system, ParticleSystem::Particle& particle) override;
    void setRandomDirection(bool random) override { _randomDirection = random; }
    bool getRandomDirection() const override { return _randomDirection; }
    void setParameter(int code, float value) override;
    float getParameter(int code) const override;
    void setSize(const osg::Vec3f& size) { _size = size; }
    const osg::Vec3f& getSize() const { return _size; }

protected:
    ~ParticleBoxShooter() override = default;

private:
    bool _randomDirection = false;
    osg::Vec3f _size{1.0f, 1.0f, 1.0f};
};

} // namespace quvfx
