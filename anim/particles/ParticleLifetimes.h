#pragma once
// The processors that change a particle while it lives: each evaluates one
// value at the particle's normalised age (with the particle's seed and its
// own salt) and applies it to the colour, size, rotation, rotation rate or
// speed, or as a force on the velocity. Codes of the modes: 0 replace, 1
// multiply the start value, 2 add to the start value, 3 add per second and 4
// damp per second (the last two for rotation rate and speed only); other
// codes leave the quantity alone.

#include <osg/Vec3f>

#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleValue.h"

namespace quvfx {

// The salt every lifetime draws when it is added to a system.
class ParticleLifetime : public ParticleSystem::Processor
{
public:
    enum Mode
    {
        Replace = 0,
        Multiply = 1,
        Add = 2,
        Accelerate = 3,
        Damp = 4,
    };

    ParticleLifetime() = default;
    ParticleLifetime(const ParticleLifetime& other, const osg::CopyOp& copyop)
        : ParticleSystem::Processor(other, copyop), _salt(other._salt)
    {
    }

    void attach(ParticleSystem& system) override { _salt = system.nextRandomInt(); }
    unsigned getSalt() const { return _salt; }

protected:
    ~ParticleLifetime() override = default;
    double valueAt(const ParticleValue& value, const ParticleSystem::Particle& particle) const
    {
        return value.evaluate(particle.normalizedAge, particle.seed, _salt);
    }

    unsigned _salt = 0;
};

class ParticleColorLifetime : public ParticleLifetime
{
public:
    // Mode 0; the colour a white gradient.
    ParticleColorLifetime();
    ParticleColorLifetime(const ParticleColorLifetime& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleColorLifetime)

    int getPriority() const override { return 30; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setColorMode(int mode) { ColorMode = mode; }
    int getColorMode() const { return ColorMode; }
    void setColor(const ParticleColorValue& color) { Color = color; }
    const ParticleColorValue& getColor() const { return Color; }

    int ColorMode = Replace;
    ParticleColorValue Color;

protected:
    ~ParticleColorLifetime() override = default;
};

class ParticleSizeLifetime : public ParticleLifetime
{
public:
    // Mode 0; the size a curve made constant 1.
    ParticleSizeLifetime();
    ParticleSizeLifetime(const ParticleSizeLifetime& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleSizeLifetime)

    int getPriority() const override { return 30; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setSizeMode(int mode) { SizeMode = mode; }
    int getSizeMode() const { return SizeMode; }
    void setSize(const ParticleValue& size) { Size = size; }
    const ParticleValue& getSize() const { return Size; }

    int SizeMode = Replace;
    ParticleValue Size;

protected:
    ~ParticleSizeLifetime() override = default;
};

// Degrees.
class ParticleRotationLifetime : public ParticleLifetime
{
public:
    // Mode 0; the rotation a curve made constant 0.
    ParticleRotationLifetime();
    ParticleRotationLifetime(const ParticleRotationLifetime& other,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleRotationLifetime)

    int getPriority() const override { return 30; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setRotationMode(int mode) { RotationMode = mode; }
    int getRotationMode() const { return RotationMode; }
    void setRotation(const ParticleValue& rotation) { Rotation = rotation; }
    const ParticleValue& getRotation() const { return Rotation; }

    int RotationMode = Replace;
    ParticleValue Rotation;

protected:
    ~ParticleRotationLifetime() override = default;
};

// Degrees per second.
class ParticleRotationRateLifetime : public ParticleLifetime
{
public:
    // Mode 0; the rate a curve made constant 0.
    ParticleRotationRateLifetime();
    ParticleRotationRateLifetime(const ParticleRotationRateLifetime& other,
                                 const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleRotationRateLifetime)

    int getPriority() const override { return 10; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setRotationRateMode(int mode) { RotationRateMode = mode; }
    int getRotationRateMode() const { return RotationRateMode; }
    void setRotationRate(const ParticleValue& rate) { RotationRate = rate; }
    const ParticleValue& getRotationRate() const { return RotationRate; }

    int RotationRateMode = Replace;
    ParticleValue RotationRate;

protected:
    ~ParticleRotationRateLifetime() override = default;
};

// The speed along the start direction.
class ParticleSpeedLifetime : public ParticleLifetime
{
public:
    // Mode 0; the speed a curve made constant 1.
    ParticleSpeedLifetime();
    ParticleSpeedLifetime(const ParticleSpeedLifetime& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleSpeedLifetime)

    int getPriority() const override { return 10; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setSpeedMode(int mode) { SpeedMode = mode; }
    int getSpeedMode() const { return SpeedMode; }
    void setSpeed(const ParticleValue& speed) { Speed = speed; }
    const ParticleValue& getSpeed() const { return Speed; }

    int SpeedMode = Replace;
    ParticleValue Speed;

protected:
    ~ParticleSpeedLifetime() override = default;
};

// Force × Scale is added to the velocity per second.
class ParticleForceLifetime : public ParticleLifetime
{
public:
    // No force; the scale constant 1.
    ParticleForceLifetime() : Scale(1.0) {}
    ParticleForceLifetime(const ParticleForceLifetime& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvfx, ParticleForceLifetime)

    int getPriority() const override { return 20; }
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;

    void setForce(const osg::Vec3f& force) { Force = force; }
    const osg::Vec3f& getForce() const { return Force; }
    void setScale(const ParticleValue& scale) { Scale = scale; }
    const ParticleValue& getScale() const { return Scale; }

    osg::Vec3f Force; // units per second squared
    ParticleValue Scale;

protected:
    ~ParticleForceLifetime() override = default;
};

} // namespace quvfx
