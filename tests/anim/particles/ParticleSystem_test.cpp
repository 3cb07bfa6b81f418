#include "anim/particles/ParticleSystem.h"

#include <cmath>
#include <cstring>
#include <functional>

#include <osg/MatrixTransform>
#include <osg/StateSet>

#include <gtest/gtest.h>

#include "anim/particles/ParticleEmitters.h"
#include "anim/particles/ParticleLifetimes.h"
#include "anim/particles/ParticleShooters.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleTextureTile.h"
#include "tests/anim/particles/ParticleTestSupport.h"
#include "tests/support/NotifyCapture.h"

namespace {

using quvfx::ParticleSystem;
using quvtest::liveParticle;

// Calls a function from emit: particles at a chosen moment of the step.
class ProbeEmitter : public ParticleSystem::Processor
{
public:
    explicit ProbeEmitter(std::function<void(ParticleSystem&, double)> onEmit = {}) : _onEmit(std::move(onEmit)) {}
    ProbeEmitter(const ProbeEmitter& other, const osg::CopyOp& copyop)
        : ParticleSystem::Processor(other, copyop), _onEmit(other._onEmit)
    {
    }
    META_Object(quvtest, ProbeEmitter)

    void emit(ParticleSystem& system, double previousTime) override
    {
        if (_onEmit)
            _onEmit(system, previousTime);
    }

private:
    std::function<void(ParticleSystem&, double)> _onEmit;
};

osg::ref_ptr<ParticleSystem> fountain()
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->addProcessor(new quvfx::ParticleTimeRateEmitter);
    system->addProcessor(new quvfx::ParticleStartState);
    return system;
}

double oldestAge(const ParticleSystem& system)
{
    double oldest = -1.0;
    for (const ParticleSystem::Particle& particle : system.getParticles())
        if (particle.alive)
            oldest = std::max(oldest, particle.age);
    return oldest;
}

TEST(ParticleSystem, TheDefaultsHoldAboutFiftyParticlesAfterFiveSecondsOfFrames)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    osg::ref_ptr<ParticleSystem> capped = fountain();
    capped->setMaxParticles(20);
    quvtest::ParticleFrames frames;
    for (int i = 0; i < 300; ++i)
    {
        frames.frame(system.get(), 1.0 / 60.0);
        frames.frame(capped.get(), 1.0 / 60.0);
        ASSERT_LE(capped->getNumLiveParticles(), 20u);
    }
    EXPECT_NEAR(5.0, system->getTime(), 1e-9);
    EXPECT_GE(system->getNumLiveParticles(), 49u);
    EXPECT_LE(system->getNumLiveParticles(), 51u);
    EXPECT_EQ(20u, capped->getNumLiveParticles());
    EXPECT_EQ(system->getNumLiveParticles() * 36u, system->getVertexData().size());
}

TEST(ParticleSystem, AParticleBornWithinAStepMovesOnlyForItsAgeAndStartsBehindAMovingEmitter)
{
    for (int frame : {0, 1})
    {
        SCOPED_TRACE(frame);
        osg::ref_ptr<osg::MatrixTransform> emitter = new osg::MatrixTransform;
        osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
        emitter->addChild(system.get());
        system->setReferenceFrame(frame);
        bool armed = false;
        system->addProcessor(new ProbeEmitter([&armed](ParticleSystem& s, double) {
            if (armed)
                s.emitParticle(0.03, nullptr);
        }));
        quvtest::ParticleFrames frames;
        frames.frame(emitter.get(), 0.1);
        emitter->setMatrix(osg::Matrix::translate(1.0, 0.0, 0.0));
        armed = true;
        frames.frame(emitter.get(), 0.1);

        ASSERT_EQ(1u, system->getNumLiveParticles());
        const ParticleSystem::Particle& particle = *liveParticle(*system, 0);
        EXPECT_DOUBLE_EQ(0.03, particle.age);
        // The default start velocity (0, 1, 0) acts for 0.03 s, not for the 0.1 s step.
        if (frame == 1)
        {
            EXPECT_EQ(osg::Vec3f(10.0f, 0.0f, 0.0f), system->getEmitterVelocity());
            EXPECT_NEAR(0.7f, particle.position.x(), 1e-5f);
        }
        else
            EXPECT_EQ(0.0f, particle.position.x());
        EXPECT_NEAR(0.03f, particle.position.y(), 1e-6f);
        float written[3];
        std::memcpy(written, system->getVertexData().data(), sizeof(written));
        EXPECT_EQ(particle.position, osg::Vec3f(written[0], written[1], written[2]));
    }
}

TEST(ParticleSystem, GoingBackInTimeReSimulatesTheSameParticles)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    auto* start = new quvfx::ParticleStartState;
    start->Speed.Mode = quvfx::ParticleValue::RandomBetweenConstants;
    start->Speed.Value1 = 1.0;
    start->Speed.Value2 = 4.0;
    system->addProcessor(start);
    system->addProcessor(new quvfx::ParticleSphereShooter);
    auto* burst = new quvfx::ParticleBurstEmitter;
    burst->addBurst(0.5, 2, 9);
    system->addProcessor(burst);

    system->setTime(3.0);
    system->setTime(1.0);
    const std::vector<unsigned char> fromThree = system->getVertexData();
    system->setTime(5.0);
    system->setTime(1.0);
    EXPECT_FALSE(fromThree.empty());
    EXPECT_EQ(fromThree, system->getVertexData());
    EXPECT_DOUBLE_EQ(1.0, system->getTime());
}

TEST(ParticleSystem, AOnceOnlySystemStopsEmittingAtItsDurationAndLivesUntilItsLastParticle)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    static_cast<quvfx::ParticleStartState*>(system->getProcessors()[1].get())->Lifetime.setConstant(0.5);
    system->setLoop(false);
    system->setDuration(1.0);

    system->setTime(1.0);
    EXPECT_GT(system->getNumLiveParticles(), 0u);
    unsigned live = system->getNumLiveParticles();
    system->advance(0.2);
    EXPECT_DOUBLE_EQ(1.0, system->getTime());
    EXPECT_LT(system->getNumLiveParticles(), live);
    EXPECT_TRUE(system->isAlive());
    system->advance(0.4);
    EXPECT_EQ(0u, system->getNumLiveParticles());
    EXPECT_FALSE(system->isAlive());
    EXPECT_TRUE(system->isFinished());

    EXPECT_FALSE(system->play());
    EXPECT_EQ(0.0, system->getTime());
    system->advance(0.25);
    EXPECT_EQ(2u, system->getNumLiveParticles());
    EXPECT_TRUE(system->play());
}

TEST(ParticleSystem, StopClearsAndPausesAtTimeZeroAndPlayRunsItAgain)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    quvtest::ParticleFrames frames;
    frames.frames(system.get(), 10, 0.1);
    EXPECT_TRUE(system->isAlive());

    system->stop();
    EXPECT_FALSE(system->isAlive());
    EXPECT_TRUE(system->getPaused());
    EXPECT_EQ(0.0, system->getTime());
    EXPECT_EQ(0u, system->getNumLiveParticles());
    frames.frame(system.get(), 0.1);
    EXPECT_EQ(0.0, system->getTime());

    EXPECT_FALSE(system->play());
    frames.frame(system.get(), 0.1);
    EXPECT_NEAR(0.1, system->getTime(), 1e-12);
    EXPECT_EQ(1u, system->getNumLiveParticles());
}

TEST(ParticleSystem, LoweringMaxParticlesKillsInStorageOrderAndReusesTheOldestFreeSlotFirst)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->emit(10);
    system->setMaxParticles(6);
    ASSERT_EQ(10u, system->getParticles().size());
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(i >= 4, system->getParticles()[i].alive) << i;
    EXPECT_EQ(6u, system->getNumLiveParticles());
    system->setMaxParticles(8);
    system->emit(1);
    EXPECT_TRUE(system->getParticles()[0].alive);
    EXPECT_FALSE(system->getParticles()[1].alive);
    EXPECT_EQ(10u, system->getParticles().size());
}

TEST(ParticleSystem, AWarmTimeShowsOlderParticlesInTheFirstFrameWhileTheTimeReadsThatFrame)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    system->setWarmTime(2.0);
    quvtest::ParticleFrames frames;
    frames.frame(system.get(), 0.1);
    EXPECT_NEAR(0.1, system->getTime(), 1e-12);
    EXPECT_NEAR(2.0, oldestAge(*system), 1e-9);
    EXPECT_EQ(21u, system->getNumLiveParticles());
    // Only at time 0 of a fresh or restarted system.
    frames.frame(system.get(), 0.1);
    EXPECT_NEAR(2.1, oldestAge(*system), 1e-9);
}

TEST(ParticleSystem, EmitWorksOnADisabledSystemAndLeavesItDisabled)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    system->setEnabled(false);
    system->emit(3);
    EXPECT_EQ(3u, system->getNumLiveParticles());
    EXPECT_FALSE(system->getEnabled());
    system->emitParticles(3, 0.0, nullptr);
    system->setTime(2.0);
    EXPECT_EQ(3u, system->getNumLiveParticles());
    // A negative offset counts as 0; one beyond the lifetime dies at birth.
    system->emit(1, -4.0);
    EXPECT_EQ(0.0, liveParticle(*system, 3)->age);
    system->emit(2, 6.0);
    EXPECT_EQ(4u, system->getNumLiveParticles());
}

TEST(ParticleSystem, AFrameNumberAdvancesTheSystemOnceAndOnlyTheEngineStampWithTimeCounts)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(system.get());
    root->addChild(system.get());
    quvtest::ParticleFrames frames;
    frames.frame(root.get(), 0.25);
    EXPECT_DOUBLE_EQ(0.25, system->getTime());
    frames.frame(root.get(), 0.25, true);
    EXPECT_DOUBLE_EQ(0.25, system->getTime());
    frames.frame(root.get(), 0.0);
    EXPECT_DOUBLE_EQ(0.25, system->getTime());
    system->setPaused(true);
    frames.frame(root.get(), 0.25);
    EXPECT_DOUBLE_EQ(0.25, system->getTime());
    system->setPaused(false);
    system->setSpeed(2.0);
    frames.frame(root.get(), 0.25);
    EXPECT_DOUBLE_EQ(0.75, system->getTime());

    osgUtil::UpdateVisitor plain;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    stamp->setFrameNumber(100);
    plain.setFrameStamp(stamp.get());
    root->accept(plain);
    EXPECT_DOUBLE_EQ(0.75, system->getTime());
}

TEST(ParticleSystem, ThePipelineRunsByPriorityKeepingTheOrderOfEqualOnes)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    osg::ref_ptr<quvfx::ParticleStartState> start = new quvfx::ParticleStartState;
    osg::ref_ptr<ParticleSystem::Processor> added[] = {
        new quvfx::ParticleTextureTile,  new quvfx::ParticleColorLifetime, start.get(),
        new quvfx::ParticleSizeLifetime, new quvfx::ParticleForceLifetime, new quvfx::ParticleSpeedLifetime,
        new quvfx::ParticleBoxShooter,   new quvfx::ParticleTimeRateEmitter, new quvfx::ParticleBurstEmitter};
    for (const auto& processor : added)
        system->addProcessor(processor.get());
    system->addProcessor(start.get());
    system->addProcessor(nullptr);

    std::vector<std::string> order;
    for (const auto& processor : system->getProcessors())
        order.emplace_back(processor->className());
    const std::vector<std::string> expected = {
        "ParticleBurstEmitter", "ParticleBoxShooter",    "ParticleTimeRateEmitter", "ParticleStartState",
        "ParticleSpeedLifetime", "ParticleForceLifetime", "ParticleColorLifetime",   "ParticleSizeLifetime",
        "ParticleTextureTile"};
    EXPECT_EQ(expected, order);
    for (const auto& processor : system->getProcessors())
        EXPECT_STREQ("quvfx", processor->libraryName());

    // The shooter's unit direction is scaled by the start state that follows it.
    start->Speed.setConstant(3.0);
    system->emit(1);
    EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, -3.0f), liveParticle(*system, 0)->velocity);
}

TEST(ParticleSystem, ATextureTileAddsItsAttributeAndASecondOneIsWarnedAboutOnce)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    auto* tile = new quvfx::ParticleTextureTile;
    tile->setTileX(4);
    system->addProcessor(tile);
    system->emit(2);
    system->advance(0.1);
    EXPECT_EQ(40u, system->getVertexStride());
    EXPECT_EQ(80u, system->getVertexData().size());
    EXPECT_EQ(tile->getTileSizeUniform(), system->getDrawStateSet()->getUniform("TextureTileSize"));

    quvtest::NotifyCapture log(osg::WARN);
    system->addProcessor(new quvfx::ParticleTextureTile);
    system->advance(0.1);
    system->advance(0.1);
    EXPECT_EQ(44u, system->getVertexStride());
    EXPECT_EQ(1, log.countLine("** WARNING: Only the first texture tile of a particle system is drawn"));
}

TEST(ParticleSystem, ATextureTileThatOutlivesItsSystemNeverReachesIt)
{
    osg::ref_ptr<quvfx::ParticleTextureTile> tile = new quvfx::ParticleTextureTile;
    osg::ref_ptr<ParticleSystem> kept = new ParticleSystem;
    {
        osg::ref_ptr<ParticleSystem> gone = new ParticleSystem;
        gone->addProcessor(tile.get());
        kept->addProcessor(tile.get());
    }
    kept->emit(1);
    kept->advance(0.1);
    tile->setTileX(3);
    tile->setTileY(2);
    kept->advance(0.1);
    EXPECT_EQ(40u, kept->getVertexStride());
}

TEST(ParticleSystem, ACycleRunsAsAOnceOnlyCopyAtItsPlacementUntilItsParticlesDie)
{
    osg::ref_ptr<ParticleSystem> system = fountain();
    static_cast<quvfx::ParticleStartState*>(system->getProcessors()[1].get())->Lifetime.setConstant(0.5);
    system->setDuration(1.0);
    system->setEnabled(false);
    osg::Matrixf placement = osg::Matrixf::translate(5.0f, 0.0f, 0.0f);
    system->emitCycle(0.0, &placement);
    EXPECT_EQ(1u, system->getNumCycles());
    quvtest::ParticleFrames frames;
    frames.frames(system.get(), 10, 0.1);
    EXPECT_EQ(1u, system->getNumCycles());
    EXPECT_EQ(0u, system->getNumLiveParticles());
    frames.frames(system.get(), 6, 0.1);
    EXPECT_EQ(0u, system->getNumCycles());

    // A copy of the system starts clean and keeps its own processors.
    system->emitCycle(0.0, &placement);
    osg::ref_ptr<ParticleSystem> copy = static_cast<ParticleSystem*>(system->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(0u, copy->getNumCycles());
    EXPECT_EQ(2u, copy->getProcessors().size());
    EXPECT_NE(system->getProcessors()[0], copy->getProcessors()[0]);
    EXPECT_FALSE(copy->getEnabled());
    EXPECT_EQ(1.0, copy->getDuration());
}

} // namespace
