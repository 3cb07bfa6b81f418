#include <chrono>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "anim/particles/ParticleEmitters.h"
#include "anim/particles/ParticleLifetimes.h"
#include "anim/particles/ParticleShooters.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleTextureTile.h"
#include "tests/anim/particles/ParticleFileSupport.h"
#include "tests/support/NotifyCapture.h"

namespace {

using quvfx::ParticleSystem;
using quvtest::readSceneText;
using quvtest::writeSceneText;

quv::AnimationCurve::Key curveKey(double time, double value, std::uint32_t flags)
{
    return quv::AnimationCurve::Key{time, value, 0.0, 0.0, flags};
}

// One processor of every kind, with values away from their defaults.
osg::ref_ptr<ParticleSystem> everyKind()
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->setName("all");
    system->setLoop(false);
    system->setMaxParticles(250);
    system->setDuration(3.5);
    system->setWarmTime(0.5);
    system->setReferenceFrame(1);
    system->setInheritVelocity(0.25f);
    system->setSortMode(1);
    system->setSoftParticles(0.5f);

    auto* start = new quvfx::ParticleStartState;
    start->Lifetime.Mode = quvfx::ParticleValue::RandomBetweenCurves;
    start->Lifetime.Curve1.addKey(curveKey(0.5, 2.0, quv::AnimationCurve::LinearIn | quv::AnimationCurve::LinearOut));
    start->Color.Mode = quvfx::ParticleColorValue::RandomBetweenGradients;
    start->Color.Gradient2.addColorKey(0.5, 1.0f, 0.5f, 0.25f);
    // The text reader's own number parser reads 0.75 a little off; halves read exactly.
    start->Color.Gradient2.addAlphaKey(0.5, 0.5f);
    system->addProcessor(start);
    auto* rate = new quvfx::ParticleTimeRateEmitter;
    rate->Rate.setConstant(25.0);
    system->addProcessor(rate);
    system->addProcessor(new quvfx::ParticleDistanceRateEmitter);
    auto* burst = new quvfx::ParticleBurstEmitter;
    burst->addBurst(0.0, 3, 7);
    burst->addBurst(1.25, 10, 2);
    system->addProcessor(burst);
    auto* sphere = new quvfx::ParticleSphereShooter;
    sphere->setEmitSource(1);
    sphere->setRadius(2.5f);
    system->addProcessor(sphere);
    auto* cone = new quvfx::ParticleConeShooter;
    cone->setAngle(45.0f);
    cone->setRandomDirection(true);
    system->addProcessor(cone);
    auto* box = new quvfx::ParticleBoxShooter;
    box->setSize(osg::Vec3f(2.0f, 0.5f, 1.0f));
    system->addProcessor(box);
    auto* color = new quvfx::ParticleColorLifetime;
    color->ColorMode = 1;
    system->addProcessor(color);
    auto* size = new quvfx::ParticleSizeLifetime;
    size->SizeMode = 2;
    size->Size.Curve1.addKey(curveKey(1.0, 4.0, 0));
    system->addProcessor(size);
    system->addProcessor(new quvfx::ParticleRotationLifetime);
    auto* spin = new quvfx::ParticleRotationRateLifetime;
    spin->RotationRateMode = 4;
    system->addProcessor(spin);
    auto* speed = new quvfx::ParticleSpeedLifetime;
    speed->SpeedMode = 3;
    system->addProcessor(speed);
    auto* force = new quvfx::ParticleForceLifetime;
    force->Force.set(0.0f, 0.0f, -9.5f);
    system->addProcessor(force);
    auto* tile = new quvfx::ParticleTextureTile;
    tile->setTileX(4);
    tile->setTileY(2);
    tile->setBlend(true);
    tile->setRangeMode(2);
    tile->setCustomRange(1, 6);
    system->addProcessor(tile);
    return system;
}

TEST(ParticleFiles, EveryKindIsWrittenReadAndWrittenAgainUnchangedInBothForms)
{
    osg::ref_ptr<ParticleSystem> system = everyKind();
    for (const char* extension : {"osgt", "osgb"})
    {
        SCOPED_TRACE(extension);
        const std::string first = writeSceneText(*system, extension);
        ASSERT_FALSE(first.empty());
        osg::ref_ptr<osg::Node> node = readSceneText(first, extension);
        auto* read = dynamic_cast<ParticleSystem*>(node.get());
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(first, writeSceneText(*read, extension));

        ASSERT_EQ(system->getProcessors().size(), read->getProcessors().size());
        for (std::size_t i = 0; i < read->getProcessors().size(); ++i)
            EXPECT_STREQ(system->getProcessors()[i]->className(), read->getProcessors()[i]->className());
        EXPECT_EQ("all", read->getName());
        EXPECT_FALSE(read->getLoop());
        EXPECT_EQ(250u, read->getMaxParticles());
        EXPECT_EQ(3.5, read->getDuration());
        EXPECT_EQ(0.5, read->getWarmTime());
        EXPECT_EQ(1, read->getReferenceFrame());
        EXPECT_EQ(0.25f, read->getInheritVelocity());
        EXPECT_EQ(1, read->getSortMode());
        EXPECT_EQ(0.5f, read->getSoftParticles());
        auto* start = dynamic_cast<quvfx::ParticleStartState*>(read->getProcessors()[6].get());
        ASSERT_NE(nullptr, start);
        auto* written = static_cast<quvfx::ParticleStartState*>(system->getProcessors()[6].get());
        EXPECT_EQ(written->Lifetime, start->Lifetime);
        EXPECT_EQ(written->Color, start->Color);
        auto* tile = dynamic_cast<quvfx::ParticleTextureTile*>(read->getProcessors().back().get());
        ASSERT_NE(nullptr, tile);
        EXPECT_EQ(6, tile->getCustomRangeEnd());
        EXPECT_TRUE(tile->getBlend());
        auto* burst = dynamic_cast<quvfx::ParticleBurstEmitter*>(read->getProcessors()[0].get());
        ASSERT_NE(nullptr, burst);
        const std::vector<quvfx::ParticleBurstEmitter::Burst> bursts = {{0.0, 3, 7}, {1.25, 10, 2}};
        EXPECT_EQ(bursts, burst->getBursts());
    }
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ParticleFiles, AHandWrittenFountainLoadsWithTheValuesItStates)
{
    quvtest::NotifyCapture log(osg::WARN);
    osg::ref_ptr<osg::Node> node =
        readSceneText(fileText(std::string(QUV_TEST_SOURCE_DIR) + "/anim/particles/data/fountain.osgt"), "osgt");
    auto* system = dynamic_cast<ParticleSystem*>(node.get());
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_EQ("fountain", system->getName());
    EXPECT_EQ(500u, system->getMaxParticles());
    EXPECT_EQ(2.0, system->getDuration());
    EXPECT_EQ(1, system->getReferenceFrame());
    EXPECT_EQ(0.5f, system->getInheritVelocity());
    // Left out of the file: the defaults.
    EXPECT_EQ(0.0, system->getWarmTime());
    EXPECT_EQ(0, system->getSortMode());

    ASSERT_EQ(4u, system->getProcessors().size());
    auto* rate = dynamic_cast<quvfx::ParticleTimeRateEmitter*>(system->getProcessors()[0].get());
    auto* cone = dynamic_cast<quvfx::ParticleConeShooter*>(system->getProcessors()[1].get());
    auto* start = dynamic_cast<quvfx::ParticleStartState*>(system->getProcessors()[2].get());
    auto* size = dynamic_cast<quvfx::ParticleSizeLifetime*>(system->getProcessors()[3].get());
    ASSERT_TRUE(rate && cone && start && size);
    EXPECT_EQ(40.0, rate->Rate.evaluate(0.5, 0, 0));
    EXPECT_EQ(0.25f, cone->getRadius());
    EXPECT_EQ(20.0f, cone->getAngle());
    EXPECT_EQ(1, cone->getEmitSource());
    EXPECT_EQ(1.5, start->Lifetime.evaluate(0.0, 0, 0));
    EXPECT_EQ(quvfx::ParticleValue::RandomBetweenConstants, start->Speed.Mode);
    EXPECT_EQ(3.0, start->Speed.Value2);
    EXPECT_EQ(0.1, start->Size.Value1);
    EXPECT_EQ(osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f), start->Color.evaluate(0.5, 0, 0));
    EXPECT_EQ(1, size->SizeMode);
    EXPECT_EQ(2.0, size->Size.Curve1.getDisplayRange());
    EXPECT_DOUBLE_EQ(1.5, size->Size.evaluate(0.5, 0, 0));

    system->setTime(1.0);
    EXPECT_EQ(40u, system->getNumLiveParticles());
}

// A minimal text file around the system's own properties.
std::string systemText(const std::string& properties)
{
    return "#Ascii Scene\n#Version 161\n#Generator OpenSceneGraph 3.6.5\n\nquvfx::ParticleSystem {\n  UniqueID 1\n  1\n" +
           properties + "}\n";
}

const char* kCurveWithFlagsZero = R"(
  Processor 1 {
    quvfx::ParticleSizeLifetime {
      UniqueID 2
      1
      Size {
        1
        Mode 1
        Value1 0
        Value2 0
        Curve1 {
          1
          DisplayRange 1
          Frames 2 {
            0 0 0 0 0
            1 2 0 0 0
          }
        }
        Curve2 {
          1
          DisplayRange 1
          Frames 0 {
          }
        }
      }
    }
  }
)";

TEST(ParticleFiles, ReadingKeepsDefaultsDropsStrangersAndMendsSettings)
{
    osg::ref_ptr<osg::Node> node = readSceneText(systemText(kCurveWithFlagsZero), "osgt");
    auto* system = dynamic_cast<ParticleSystem*>(node.get());
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(system->getLoop());
    EXPECT_EQ(1000u, system->getMaxParticles());
    auto* size = dynamic_cast<quvfx::ParticleSizeLifetime*>(system->getProcessors().at(0).get());
    ASSERT_NE(nullptr, size);
    // Keys stored without flags get the modes a new key gets, and their tangents.
    quv::AnimationCurve expected;
    expected.addKey(0.0, 0.0);
    expected.addKey(1.0, 2.0);
    EXPECT_EQ(expected, size->Size.Curve1);
    EXPECT_NE(0u, size->Size.Curve1.getKeys()[0].flags);

    const std::string strangerAndTile = R"(
  Processor 2 {
    osg::Group {
      UniqueID 2
    }
    quvfx::ParticleTextureTile {
      UniqueID 3
      1
      TileX 0
      TileY 3
      CustomRange 2 0
    }
  }
)";
    node = readSceneText(systemText(strangerAndTile), "osgt");
    system = dynamic_cast<ParticleSystem*>(node.get());
    ASSERT_NE(nullptr, system);
    ASSERT_EQ(1u, system->getProcessors().size());
    auto* tile = dynamic_cast<quvfx::ParticleTextureTile*>(system->getProcessors()[0].get());
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(1, tile->getTileX());
    EXPECT_EQ(3, tile->getTileY());
    EXPECT_EQ(0, tile->getCustomRangeStart());
    EXPECT_EQ(2, tile->getCustomRangeEnd());
}

TEST(ParticleFiles, AHugeKeyCountInAShortFileFailsWithoutReservingOrLooping)
{
    std::string damaged = kCurveWithFlagsZero;
    damaged.replace(damaged.find("Frames 2"), 8, "Frames 4000000000");
    damaged = systemText(damaged);
    damaged.resize(damaged.find("1 2 0 0 0"));
    quvtest::NotifyCapture log(osg::WARN);
    for (const std::string& text : {damaged, writeSceneText(*everyKind(), "osgb").substr(0, 400)})
    {
        auto begun = std::chrono::steady_clock::now();
        osg::ref_ptr<osg::Node> node = readSceneText(text, text[0] == '#' ? "osgt" : "osgb");
        // A hang guard only: the read stops at the end of the text.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
        if (auto* system = dynamic_cast<ParticleSystem*>(node.get()))
            for (const auto& processor : system->getProcessors())
                if (auto* size = dynamic_cast<quvfx::ParticleSizeLifetime*>(processor.get()))
                {
                    EXPECT_LE(size->Size.Curve1.getKeys().size(), 2u);
                }
    }
}

} // namespace
