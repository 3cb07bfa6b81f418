#pragma once
// quvfx::ParticleStartState: gives every new particle its lifetime, size,
// speed (scaling the direction a shooter chose), rotation, rotation rate and
// colour, each evaluated at the particle's birth phase.

#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleValue.h"

namespace quvfx {

class ParticleStartState : public ParticleSystem::Processor
{
public:
    ParticleStartState();
    ParticleStartState(const ParticleStartState& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleStartState)

    int getPriority() const override { return 0; }
    // Draws the six salts, in the order of the values below.
    void attach(ParticleSystem& system) override;
    void initParticle(ParticleSystem& system, ParticleSystem::Particle& particle) override;

    void setLifetime(const ParticleValue& value) { Lifetime = value; }
    const ParticleValue& getLifetime() const { return Lifetime; }
    void setSize(const ParticleValue& value) { Size = value; }
    const ParticleValue& getSize() const { return Size; }
    void setSpeed(const ParticleValue& value) { Speed = value; }
    const ParticleValue& getSpeed() const { return Speed; }
    void setRotation(const ParticleValue& value) { Rotation = value; }
    const ParticleValue& getRotation() const { return Rotation; }
    void setRotationRate(const ParticleValue& value) { RotationRate = value; }
    const ParticleValue& getRotationRate() const { return RotationRate; }
    void setColor(const ParticleColorValue& value) { Color = value; }
    const ParticleColorValue& getColor() const { return Color; }

    ParticleValue Lifetime{5.0};   // seconds, constant 5
    ParticleValue Size{0.1};       // constant 0.1
    ParticleValue Speed{1.0};      // units per second, constant 1
    ParticleValue Rotation;        // degrees, constant 0
    ParticleValue RotationRate;    // degrees per second, constant 0
    ParticleColorValue Color;      // constant white

protected:
    ~ParticleStartState() override = default;

private:
    unsigned _salts[6] = {};
};

} // namespace quvfx
