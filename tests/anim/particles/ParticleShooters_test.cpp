#include "anim/particles/ParticleShooters.h"

#include <cmath>

#include <osg/Math>

#include <gtest/gtest.h>

#include "anim/particles/ParticleEmitters.h"

namespace {

using quvfx::ParticleSystem;

// Emits particles through the shooter alone, so velocities stay unit directions.
osg::ref_ptr<ParticleSystem> shotBy(quvfx::ParticleShooter* shooter, std::size_t count = 200)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->addProcessor(shooter);
    system->emit(count);
    return system;
}

double degreesFromDown(const osg::Vec3f& direction)
{
    return osg::RadiansToDegrees(std::acos(-direction.z() / direction.length()));
}

TEST(ParticleSphereShooter, OnTheSurfaceEveryParticleIsAtTheRadiusAndLeavesOutwards)
{
    auto* sphere = new quvfx::ParticleSphereShooter;
    sphere->setEmitSource(1);
    sphere->setRadius(2.0f);
    osg::ref_ptr<ParticleSystem> system = shotBy(sphere);
    for (const ParticleSystem::Particle& particle : system->getParticles())
    {
        EXPECT_NEAR(2.0f, particle.position.length(), 1e-5f);
        EXPECT_NEAR(1.0f, particle.velocity.length(), 1e-5f);
        EXPECT_NEAR(1.0f, particle.velocity * (particle.position / 2.0f), 1e-5f);
    }

    auto* inside = new quvfx::ParticleSphereShooter;
    inside->setRandomDirection(true);
    osg::ref_ptr<ParticleSystem> filled = shotBy(inside);
    for (const ParticleSystem::Particle& particle : filled->getParticles())
    {
        EXPECT_LE(particle.position.length(), 1.0f + 1e-6f);
        EXPECT_NEAR(1.0f, particle.velocity.length(), 1e-5f);
    }
}

TEST(ParticleConeShooter, FromTheRimParticlesLeaveAtTheAngleAwayFromTheAxis)
{
    auto* cone = new quvfx::ParticleConeShooter;
    cone->setEmitSource(1);
    osg::ref_ptr<ParticleSystem> system = shotBy(cone);
    for (const ParticleSystem::Particle& particle : system->getParticles())
    {
        EXPECT_NEAR(1.0f, osg::Vec2f(particle.position.x(), particle.position.y()).length(), 1e-5f);
        EXPECT_EQ(0.0f, particle.position.z());
        EXPECT_NEAR(30.0, degreesFromDown(particle.velocity), 1e-3);
        osg::Vec2f outward(particle.velocity.x(), particle.velocity.y());
        outward.normalize();
        EXPECT_NEAR(1.0f, outward * osg::Vec2f(particle.position.x(), particle.position.y()), 1e-5f);
    }
}

TEST(ParticleConeShooter, WithoutAnAngleInsideItPlacesParticlesOnRaysBelowTheDiscAndShootsDown)
{
    auto* cone = new quvfx::ParticleConeShooter;
    cone->setEmitSource(2);
    cone->setAngle(0.0f);
    osg::ref_ptr<ParticleSystem> system = shotBy(cone);
    for (const ParticleSystem::Particle& particle : system->getParticles())
    {
        EXPECT_LE(osg::Vec2f(particle.position.x(), particle.position.y()).length(), 1.0f + 1e-6f);
        EXPECT_LE(particle.position.z(), 0.0f);
        EXPECT_GE(particle.position.z(), -3.0f);
        EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, -1.0f), particle.velocity);
    }
}

TEST(ParticleBoxShooter, AFlatBoxPlacesParticlesInItsPlaneAndShootsDown)
{
    auto* box = new quvfx::ParticleBoxShooter;
    box->setSize(osg::Vec3f(2.0f, 0.0f, 2.0f));
    osg::ref_ptr<ParticleSystem> system = shotBy(box);
    for (const ParticleSystem::Particle& particle : system->getParticles())
    {
        EXPECT_EQ(0.0f, particle.position.y());
        EXPECT_LE(std::abs(particle.position.x()), 1.0f);
        EXPECT_LE(std::abs(particle.position.z()), 1.0f);
        EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, -1.0f), particle.velocity);
    }
}

TEST(ParticleShooter, ParametersAreReadAndWrittenByCodeAndUnknownCodesAreIgnored)
{
    osg::ref_ptr<quvfx::ParticleSphereShooter> sphere = new quvfx::ParticleSphereShooter;
    osg::ref_ptr<quvfx::ParticleConeShooter> cone = new quvfx::ParticleConeShooter;
    osg::ref_ptr<quvfx::ParticleBoxShooter> box = new quvfx::ParticleBoxShooter;
    sphere->setParameter(0, 4.0f);
    sphere->setParameter(1, 9.0f);
    cone->setParameter(3, 5.0f);
    cone->setParameter(2, 7.0f);
    box->setParameter(4, 6.0f);
    box->setParameter(0, 8.0f);
    box->setEmitSource(2);

    struct Case { quvfx::ParticleShooter* shooter; int code; float expected; };
    const Case cases[] = {
        {sphere.get(), 0, 4.0f}, {sphere.get(), 1, 0.0f}, {cone.get(), 0, 1.0f}, {cone.get(), 1, 30.0f},
        {cone.get(), 2, 7.0f},   {cone.get(), 3, 0.0f},   {box.get(), 3, 1.0f},  {box.get(), 4, 6.0f},
        {box.get(), 0, 0.0f},    {box.get(), -1, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.shooter->getParameter(c.code)) << c.shooter->className() << " " << c.code;
    EXPECT_EQ(0, box->getEmitSource());
    EXPECT_EQ(osg::Vec3f(1.0f, 6.0f, 1.0f), box->getSize());
}

TEST(ParticleShooter, ReSimulationShootsTheSameParticles)
{
    auto* cone = new quvfx::ParticleConeShooter;
    cone->setEmitSource(3);
    cone->setRandomDirection(true);
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->addProcessor(cone);
    system->addProcessor(new quvfx::ParticleTimeRateEmitter);
    system->setTime(2.0);
    system->setTime(1.0);
    const std::vector<unsigned char> first = system->getVertexData();
    system->setTime(2.0);
    system->setTime(1.0);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, system->getVertexData());
}

} // namespace
