#include "anim/particles/ParticleEmitters.h"

#include <algorithm>
#include <cmath>

namespace quvfx {

double ParticleRateEmitter::currentRate(const ParticleSystem& system) const
{
    double duration = system.getDuration();
    return Rate.evaluate(std::fmod(system.getTime(), duration) / duration, 0, 0);
}

void ParticleTimeRateEmitter::emit(ParticleSystem& system, double previousTime)
{
    double rate = currentRate(system);
    if (!(rate > 0.0))
        return;
    double interval = 1.0 / rate;
    double span = std::fmod(previousTime, interval) + (system.getTime() - previousTime);
    if (span < interval)
        return;
    auto count = static_cast<long long>(span / interval);
    for (long long i = 1; i <= count; ++i)
        system.emitParticle(span - static_cast<double>(i) * interval, nullptr);
}

void ParticleDistanceRateEmitter::emit(ParticleSystem& system, double previousTime)
{
    if (!system.inWorldFrame())
        return;
    osg::Vec3f position = system.getReferenceMatrix().getTrans();
    if (_firstSample)
    {
        _firstSample = false;
        _previousPosition = position;
        _unspentDistance = 0.0;
        return;
    }
    double rate = currentRate(system);
    if (!(rate > 0.0))
        return;
    osg::Vec3f path = position - _previousPosition;
    double length = path.length();
    double unspent = _unspentDistance;
    _unspentDistance = unspent + length;
    double spacing = 1.0 / rate;
    // An emitter that stood still has no path to lay particles on; the
    // unspent distance waits for the next move.
    if (length > 0.0 && unspent + length >= spacing)
    {
        auto count = static_cast<long long>((unspent + length) / spacing);
        osg::Vec3f direction = path / static_cast<float>(length);
        osg::Matrixf placement = system.getReferenceMatrix();
        double step = system.getTime() - previousTime;
        for (long long i = 1; i <= count; ++i)
        {
            double along = static_cast<double>(i) * spacing - unspent;
            placement.setTrans(_previousPosition + direction * static_cast<float>(along));
            system.emitParticle(step - step / length * along, &placement);
        }
        _unspentDistance -= static_cast<double>(count) * spacing;
    }
    _previousPosition = position;
}

void ParticleBurstEmitter::emit(ParticleSystem& system, double previousTime)
{
    if (_bursts.empty())
        return;
    double duration = system.getDuration();
    double time = system.getTime();
    double cycleStart = std::floor(previousTime / duration) * duration;
    for (const Burst& burst : _bursts)
    {
        if (burst.time != 0.0)
        {
            double at = cycleStart + burst.time;
            if (previousTime < at && at <= time)
                fire(system, burst, at);
        }
        else if (previousTime != 0.0)
        {
            // A burst at the cycle start belongs to the next cycle once this one began.
            double at = cycleStart + duration;
            if (previousTime < at && at < time)
                fire(system, burst, at);
        }
        else
            fire(system, burst, 0.0);
    }
}

void ParticleBurstEmitter::fire(ParticleSystem& system, const Burst& burst, double at)
{
    double u = system.nextRandomUniform();
    unsigned low = std::min(burst.minimum, burst.maximum);
    unsigned high = std::max(burst.minimum, burst.maximum);
    auto count = low + static_cast<std::size_t>(static_cast<double>(high - low) * u);
    system.emitParticles(count, system.getTime() - at, nullptr);
}

} // namespace quvfx
