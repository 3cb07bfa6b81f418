#include "anim/particles/ParticleEmitters.h"

#include <cmath>

#include <osg/MatrixTransform>

#include <gtest/gtest.h>

#include "anim/particles/ParticleStartState.h"
#include "tests/anim/particles/ParticleTestSupport.h"

namespace {

using quvfx::ParticleSystem;
using quvtest::liveParticle;

std::vector<double> liveAges(const ParticleSystem& system)
{
    std::vector<double> ages;
    for (const ParticleSystem::Particle& particle : system.getParticles())
        if (particle.alive)
            ages.push_back(particle.age);
    return ages;
}

TEST(ParticleTimeRateEmitter, EmitsOnAGridFromTimeZeroWithTheAgeEachParticleHasAtTheStepEnd)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    auto* rate = new quvfx::ParticleTimeRateEmitter;
    rate->Rate.setConstant(0.0);
    system->addProcessor(rate);
    system->setTime(0.05);
    ASSERT_EQ(0u, system->getNumLiveParticles());
    rate->Rate.setConstant(10.0);
    system->setTime(0.35);
    const std::vector<double> ages = liveAges(*system);
    ASSERT_EQ(3u, ages.size());
    EXPECT_NEAR(0.25, ages[0], 1e-9);
    EXPECT_NEAR(0.15, ages[1], 1e-9);
    EXPECT_NEAR(0.05, ages[2], 1e-9);

    // The same count at any frame rate.
    for (double dt : {1.0 / 60.0, 1.0 / 7.0, 0.5})
    {
        osg::ref_ptr<ParticleSystem> stepped = new ParticleSystem;
        stepped->addProcessor(new quvfx::ParticleTimeRateEmitter);
        while (stepped->getTime() + dt <= 2.0 + 1e-9)
            stepped->advance(dt);
        double expected = std::floor(stepped->getTime() * 10.0 + 1e-6);
        EXPECT_NEAR(expected, stepped->getNumLiveParticles(), 1.0) << dt;
    }
}

TEST(ParticleTimeRateEmitter, ARateOfZeroOrLessEmitsNothing)
{
    for (double value : {0.0, -5.0})
    {
        osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
        auto* rate = new quvfx::ParticleTimeRateEmitter;
        rate->Rate.setConstant(value);
        system->addProcessor(rate);
        system->setTime(3.0);
        EXPECT_EQ(0u, system->getNumLiveParticles()) << value;
    }
}

struct MovingSystem
{
    MovingSystem(double rate, int frame) : emitter(new osg::MatrixTransform), system(new ParticleSystem)
    {
        emitter->addChild(system.get());
        system->setReferenceFrame(frame);
        emitterOfDistance = new quvfx::ParticleDistanceRateEmitter;
        emitterOfDistance->Rate.setConstant(rate);
        system->addProcessor(emitterOfDistance.get());
        auto* still = new quvfx::ParticleStartState;
        still->Speed.setConstant(0.0);
        system->addProcessor(still);
    }
    void moveTo(float x, double dt = 0.1)
    {
        emitter->setMatrix(osg::Matrix::translate(x, 0.0f, 0.0f));
        system->advance(dt);
    }

    osg::ref_ptr<osg::MatrixTransform> emitter;
    osg::ref_ptr<ParticleSystem> system;
    osg::ref_ptr<quvfx::ParticleDistanceRateEmitter> emitterOfDistance;
};

TEST(ParticleDistanceRateEmitter, LaysParticlesAlongThePathWithTheAgeOfTheirSpot)
{
    MovingSystem moving(4.0, 1);
    moving.moveTo(0.0f);
    EXPECT_EQ(0u, moving.system->getNumLiveParticles());
    moving.moveTo(1.0f);
    ASSERT_EQ(4u, moving.system->getNumLiveParticles());
    for (unsigned i = 0; i < 4; ++i)
    {
        const ParticleSystem::Particle& particle = *liveParticle(*moving.system, i);
        EXPECT_NEAR(0.25f * (i + 1), particle.position.x(), 1e-6f) << i;
        EXPECT_NEAR(0.1 * (1.0 - 0.25 * (i + 1)), particle.age, 1e-9) << i;
    }
    EXPECT_NEAR(0.0, liveParticle(*moving.system, 3)->age, 1e-12);

    MovingSystem local(4.0, 0);
    local.moveTo(0.0f);
    local.moveTo(1.0f);
    local.moveTo(3.0f);
    EXPECT_EQ(0u, local.system->getNumLiveParticles());
}

TEST(ParticleDistanceRateEmitter, AnEmitterThatStandsStillEmitsNothingAndKeepsItsUnspentDistance)
{
    MovingSystem moving(4.0, 1);
    moving.moveTo(0.0f);
    moving.moveTo(0.9f);
    ASSERT_EQ(3u, moving.system->getNumLiveParticles());
    // The spacing drops below the unspent 0.15 while the emitter stands still.
    moving.emitterOfDistance->Rate.setConstant(10.0);
    moving.moveTo(0.9f);
    EXPECT_EQ(3u, moving.system->getNumLiveParticles());
    moving.moveTo(0.96f);
    EXPECT_EQ(5u, moving.system->getNumLiveParticles());
    for (const ParticleSystem::Particle& particle : moving.system->getParticles())
    {
        EXPECT_TRUE(std::isfinite(particle.age));
        EXPECT_TRUE(std::isfinite(particle.position.x()));
    }
}

TEST(ParticleBurstEmitter, FiresWithinTheCycleOfEachStepAndAtCycleStartsPassedStrictly)
{
    struct Case
    {
        double burstTime;
        std::vector<double> steps; // the times the system is advanced to
        unsigned expected;
    };
    const Case cases[] = {
        {0.0, {0.3}, 5},                // at time 0 on the first step
        {0.0, {0.7, 1.4}, 10},          // the next cycle start passed strictly
        {0.0, {0.5, 1.0, 1.5}, 5},      // a step ending on the cycle start misses it
        {0.5, {0.4, 0.5}, 5},           // at the step's end
        {0.5, {0.6, 1.2, 1.6, 2.7}, 10}, // only in the cycle a step begins in: 2.5 is missed
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
        system->setDuration(1.0);
        auto* burst = new quvfx::ParticleBurstEmitter;
        burst->addBurst(c.burstTime, 5, 5);
        system->addProcessor(burst);
        for (double t : c.steps)
            system->setTime(t);
        EXPECT_EQ(c.expected, system->getNumLiveParticles()) << c.burstTime << " " << c.steps.size();
    }

    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    auto* burst = new quvfx::ParticleBurstEmitter;
    burst->addBurst(0.25, 5, 5);
    system->addProcessor(burst);
    system->setTime(0.75);
    EXPECT_NEAR(0.5, liveParticle(*system, 0)->age, 1e-12);
}

TEST(ParticleBurstEmitter, ABurstOfTenToTwoEmitsBetweenTwoAndTen)
{
    unsigned fewest = 100;
    unsigned most = 0;
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->setDuration(1.0);
    system->setMaxParticles(100000);
    auto* burst = new quvfx::ParticleBurstEmitter;
    burst->addBurst(0.5, 10, 2);
    system->addProcessor(burst);
    auto* longLived = new quvfx::ParticleStartState;
    longLived->Lifetime.setConstant(1000.0);
    system->addProcessor(longLived);
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        unsigned before = system->getNumLiveParticles();
        system->advance(1.0);
        unsigned count = system->getNumLiveParticles() - before;
        fewest = std::min(fewest, count);
        most = std::max(most, count);
    }
    EXPECT_GE(fewest, 2u);
    EXPECT_LE(most, 10u);
    EXPECT_EQ(2u, fewest);
    // 10 needs the generator's largest draw exactly.
    EXPECT_GE(most, 9u);
    EXPECT_LE(most, 10u);

    osg::ref_ptr<ParticleSystem> full = new ParticleSystem;
    full->setMaxParticles(3);
    auto* fiveAtOnce = new quvfx::ParticleBurstEmitter;
    fiveAtOnce->addBurst(0.5, 5, 5);
    full->addProcessor(fiveAtOnce);
    full->setTime(1.0);
    EXPECT_EQ(3u, full->getNumLiveParticles());
}

TEST(ParticleStartState, GivesEachParticleItsValuesAtItsBirthPhase)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    auto* start = new quvfx::ParticleStartState;
    start->Lifetime.setConstant(2.0);
    start->Size.Mode = quvfx::ParticleValue::Curve;
    start->Size.Curve1.clearKeys();
    start->Size.Curve1.addKey(quv::AnimationCurve::Key{0.0, 0.0, 0.0, 0.0,
                                                       quv::AnimationCurve::LinearIn | quv::AnimationCurve::LinearOut});
    start->Size.Curve1.addKey(quv::AnimationCurve::Key{1.0, 1.0, 0.0, 0.0,
                                                       quv::AnimationCurve::LinearIn | quv::AnimationCurve::LinearOut});
    start->Speed.setConstant(2.0);
    start->Rotation.setConstant(45.0);
    start->RotationRate.setConstant(90.0);
    start->Color.setConstant(osg::Vec4f(0.0f, 1.0f, 0.0f, 0.5f));
    system->addProcessor(start);
    system->setDuration(4.0);
    system->setTime(1.0);
    system->emit(1, 0.0);

    const ParticleSystem::Particle& particle = *liveParticle(*system, 0);
    EXPECT_DOUBLE_EQ(0.25, particle.birthPhase);
    EXPECT_EQ(2.0, particle.lifetime);
    EXPECT_FLOAT_EQ(0.25f, particle.startSize);
    EXPECT_EQ(particle.startSize, particle.size);
    EXPECT_EQ(osg::Vec3f(0.0f, 2.0f, 0.0f), particle.velocity);
    EXPECT_EQ(45.0f, particle.rotation);
    EXPECT_EQ(90.0f, particle.rotationRate);
    EXPECT_EQ(osg::Vec4f(0.0f, 1.0f, 0.0f, 0.5f), particle.color);
    EXPECT_EQ(180.0, start->Rotation.Curve1.getDisplayRange());
}

} // namespace
