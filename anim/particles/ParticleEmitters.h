#pragma once
// The processors that decide when particles are born: at a rate per second of
// simulated time, at a rate per unit of distance the emitter moves (world
// frame only), and in bursts at fixed times of every emission cycle. Each new
// particle gets the age it has at the end of the step, so emission does not
// depend on the frame rate.

#include <vector>

#include <osg/Vec3f>

#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleValue.h"

namespace quvfx {

// The rate shared by both rate emitters; emits nothing itself.
class ParticleRateEmitter : public ParticleSystem::Processor
{
public:
    ParticleRateEmitter() = default;
    ParticleRateEmitter(const ParticleRateEmitter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ParticleSystem::Processor(other, copyop), Rate(other.Rate)
    {
    }

    META_Object(quvfx, ParticleRateEmitter)

    int getPriority() const override { return -10; }

    void setRate(const ParticleValue& rate) { Rate = rate; }
    const ParticleValue& getRate() const { return Rate; }

    ParticleValue Rate{10.0};

protected:
    ~ParticleRateEmitter() override = default;
    // The rate at the current point of the emission cycle, one fixed random choice.
    double currentRate(const ParticleSystem& system) const;
};

// Rate is particles per second, on a grid of 1 / Rate that starts at time 0.
class ParticleTimeRateEmitter : public ParticleRateEmitter
{
public:
    ParticleTimeRateEmitter() = default;
    ParticleTimeRateEmitter(const ParticleTimeRateEmitter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ParticleRateEmitter(other, copyop)
    {
    }

    META_Object(quvfx, ParticleTimeRateEmitter)

    void emit(ParticleSystem& system, double previousTime) override;

protected:
    ~ParticleTimeRateEmitter() override = default;
};

// Rate is particles per unit of distance, laid along the emitter's path.
class ParticleDistanceRateEmitter : public ParticleRateEmitter
{
public:
    ParticleDistanceRateEmitter() = default;
    // The copy starts without a first position.
    ParticleDistanceRateEmitter(const ParticleDistanceRateEmitter& other,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ParticleRateEmitter(other, copyop)
    {
    }

    META_Object(quvfx, ParticleDistanceRateEmitter)

    // Nothing in the local frame; the first call only records the position.
    void emit(ParticleSystem& system, double previousTime) override;

protected:
    ~ParticleDistanceRateEmitter() override = default;

private:
    bool _firstSample = true;
    double _unspentDistance = 0.0;
    osg::Vec3f _previousPosition;
};

// Counts of particles at fixed times of every cycle.
class ParticleBurstEmitter : public ParticleSystem::Processor
{
public:
    struct Burst
    {
        double time = 0.0; // seconds into the cycle
        unsigned minimum = 0;
        unsigned maximum = 0;
        bool operator==(const Burst& other) const
        {
            return time == other.time && minimum == other.minimum && maximum == other.maximum;
        }
    };

    ParticleBurstEmitter() = default;
    ParticleBurstEmitter(const ParticleBurstEmitter& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : ParticleSystem::Processor(other, copyop), _bursts(other._bursts)
    {
    }

    META_Object(quvfx, ParticleBurstEmitter)

    int getPriority() const override { return -11; }
    void emit(ParticleSystem& system, double previousTime) override;

    // Appends a burst of minimum to maximum particles (either order) at the time.
    void addBurst(double time, unsigned minimum, unsigned maximum) { _bursts.push_back({time, minimum, maximum}); }
    const std::vector<Burst>& getBursts() const { return _bursts; }
    void setBursts(const std::vector<Burst>& bursts) { _bursts = bursts; }

protected:
    ~ParticleBurstEmitter() override = default;

private:
    void fire(ParticleSystem& system, const Burst& burst, double at);

    std::vector<Burst> _bursts;
};

} // namespace quvfx
