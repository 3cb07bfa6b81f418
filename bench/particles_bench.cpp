// One simulation step of a particle system holding 1,000, 10,000 and 100,000
// live particles: a time-rate emitter, a cone shooter, a start state and
// colour, size and force lifetimes, as an effect of a model would carry.

#include <benchmark/benchmark.h>

#include "anim/particles/ParticleEmitters.h"
#include "anim/particles/ParticleLifetimes.h"
#include "anim/particles/ParticleShooters.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLifetime = 4.0;

// A steady state of count live particles: they are born as fast as they die.
osg::ref_ptr<quvfx::ParticleSystem> steadySystem(int count)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
    system->setMaxParticles(static_cast<unsigned>(count));
    auto* rate = new quvfx::ParticleTimeRateEmitter;
    rate->Rate.setConstant(count / kLifetime);
    system->addProcessor(rate);
    system->addProcessor(new quvfx::ParticleConeShooter);
    auto* start = new quvfx::ParticleStartState;
    start->Lifetime.setConstant(kLifetime);
    start->Speed.Mode = quvfx::ParticleValue::RandomBetweenConstants;
    start->Speed.Value1 = 1.0;
    start->Speed.Value2 = 3.0;
    system->addProcessor(start);
    auto* fade = new quvfx::ParticleColorLifetime;
    fade->ColorMode = quvfx::ParticleLifetime::Multiply;
    fade->Color.Gradient1.addAlphaKey(1.0, 0.0f);
    system->addProcessor(fade);
    auto* grow = new quvfx::ParticleSizeLifetime;
    grow->SizeMode = quvfx::ParticleLifetime::Multiply;
    grow->Size.Curve1.addKey(1.0, 3.0);
    system->addProcessor(grow);
    auto* gravity = new quvfx::ParticleForceLifetime;
    gravity->Force.set(0.0f, 0.0f, -9.81f);
    system->addProcessor(gravity);
    system->setTime(kLifetime);
    return system;
}

void BM_ParticleStep(benchmark::State& state)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = steadySystem(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        system->advance(kFrame);
        benchmark::DoNotOptimize(system->getVertexData().data());
    }
    state.counters["live"] = system->getNumLiveParticles();
}
BENCHMARK(BM_ParticleStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
