#include "anim/particles/ParticleLifetimes.h"

#include <cstring>

#include <gtest/gtest.h>

#include "anim/particles/ParticleTextureTile.h"

namespace {

using quvfx::ParticleSystem;
using quvfx::ParticleValue;

struct Fixture
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    ParticleSystem::Particle particle;

    Fixture()
    {
        particle.alive = true;
        particle.lifetime = 2.0;
        particle.normalizedAge = 0.5;
        particle.startSize = 3.0f;
        particle.size = 5.0f;
        particle.startRotation = 10.0f;
        particle.rotation = 20.0f;
        particle.startRotationRate = 10.0f;
        particle.rotationRate = 20.0f;
        particle.startVelocity.set(0.0f, 2.0f, 0.0f);
        particle.velocity.set(0.0f, 4.0f, 0.0f);
        particle.startColor.set(1.0f, 0.5f, 0.5f, 0.8f);
        particle.color.set(0.2f, 0.2f, 0.2f, 0.2f);
    }
    void update(ParticleSystem::Processor& processor, double dt)
    {
        unsigned char unused[4] = {};
        processor.updateParticle(*system, particle, dt, unused);
    }
};

TEST(ParticleLifetimes, ScalarModesReplaceMultiplyAddAccelerateOrDamp)
{
    struct Case { int mode; float size; float rotation; float rate; float speed; };
    // value 2, dt 0.25; start size 3 (now 5), rotation 10 (now 20), rate 10 (now 20), speed 2 (now 4)
    const Case cases[] = {
        {0, 2.0f, 2.0f, 2.0f, 2.0f},      {1, 6.0f, 20.0f, 20.0f, 4.0f}, {2, 5.0f, 12.0f, 12.0f, 4.0f},
        {3, 5.0f, 20.0f, 20.5f, 4.5f},    {4, 5.0f, 20.0f, 10.0f, 2.0f}, {7, 5.0f, 20.0f, 20.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Fixture f;
        osg::ref_ptr<quvfx::ParticleSizeLifetime> size = new quvfx::ParticleSizeLifetime;
        size->SizeMode = c.mode;
        size->Size.setConstant(2.0);
        osg::ref_ptr<quvfx::ParticleRotationLifetime> rotation = new quvfx::ParticleRotationLifetime;
        rotation->RotationMode = c.mode;
        rotation->Rotation.setConstant(2.0);
        osg::ref_ptr<quvfx::ParticleRotationRateLifetime> rate = new quvfx::ParticleRotationRateLifetime;
        rate->RotationRateMode = c.mode;
        rate->RotationRate.setConstant(2.0);
        osg::ref_ptr<quvfx::ParticleSpeedLifetime> speed = new quvfx::ParticleSpeedLifetime;
        speed->SpeedMode = c.mode;
        speed->Speed.setConstant(2.0);
        for (ParticleSystem::Processor* processor :
             std::initializer_list<ParticleSystem::Processor*>{size.get(), rotation.get(), rate.get(), speed.get()})
            f.update(*processor, 0.25);
        // Sizes and rotations know no rate modes.
        EXPECT_FLOAT_EQ(c.mode >= 3 ? 5.0f : c.size, f.particle.size);
        EXPECT_FLOAT_EQ(c.mode >= 3 ? 20.0f : c.rotation, f.particle.rotation);
        EXPECT_FLOAT_EQ(c.rate, f.particle.rotationRate);
        EXPECT_FLOAT_EQ(c.speed, f.particle.velocity.y());
        EXPECT_EQ(0.0f, f.particle.velocity.x());
    }
}

TEST(ParticleLifetimes, DampingForceAndDefaults)
{
    Fixture f;
    osg::ref_ptr<quvfx::ParticleSpeedLifetime> damping = new quvfx::ParticleSpeedLifetime;
    damping->SpeedMode = quvfx::ParticleLifetime::Damp;
    damping->Speed.setConstant(0.5);
    f.update(*damping, 0.1);
    EXPECT_FLOAT_EQ(4.0f * 0.95f, f.particle.velocity.y());

    osg::ref_ptr<quvfx::ParticleForceLifetime> gravity = new quvfx::ParticleForceLifetime;
    gravity->Force.set(0.0f, -9.81f, 0.0f);
    f.particle.velocity.set(1.0f, 0.0f, 0.0f);
    f.update(*gravity, 0.5);
    EXPECT_FLOAT_EQ(1.0f, f.particle.velocity.x());
    EXPECT_FLOAT_EQ(-4.905f, f.particle.velocity.y());

    osg::ref_ptr<quvfx::ParticleSizeLifetime> size = new quvfx::ParticleSizeLifetime;
    f.update(*size, 0.1);
    EXPECT_EQ(1.0f, f.particle.size);
    EXPECT_EQ(ParticleValue::Curve, size->Size.Mode);
    osg::ref_ptr<quvfx::ParticleColorLifetime> color = new quvfx::ParticleColorLifetime;
    EXPECT_EQ(quvfx::ParticleColorValue::Gradient, color->Color.Mode);
    f.update(*color, 0.1);
    EXPECT_EQ(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f), f.particle.color);
}

TEST(ParticleLifetimes, AColourGradientToTransparentFadesTheStartAlpha)
{
    osg::ref_ptr<quvfx::ParticleColorLifetime> fade = new quvfx::ParticleColorLifetime;
    fade->ColorMode = quvfx::ParticleLifetime::Multiply;
    fade->Color.Gradient1.setAlphaKeys({});
    fade->Color.Gradient1.addAlphaKey(0.0, 1.0f);
    fade->Color.Gradient1.addAlphaKey(1.0, 0.0f);
    for (double age : {0.0, 0.5, 1.0})
    {
        Fixture f;
        f.particle.normalizedAge = age;
        f.update(*fade, 0.1);
        EXPECT_FLOAT_EQ(0.8f * static_cast<float>(1.0 - age), f.particle.color.a()) << age;
        EXPECT_EQ(1.0f, f.particle.color.r());
        EXPECT_EQ(0.5f, f.particle.color.g());
    }
}

float tileAt(quvfx::ParticleTextureTile& tile, double normalizedAge, double birthPhase = 0.0)
{
    Fixture f;
    f.particle.normalizedAge = normalizedAge;
    f.particle.birthPhase = birthPhase;
    unsigned char data[4] = {};
    tile.updateParticle(*f.system, f.particle, 0.1, data);
    float value;
    std::memcpy(&value, data, sizeof(value));
    return value;
}

TEST(ParticleTextureTile, ItsTileCurveFollowsTheAtlasAndIsClampedToTheLastTile)
{
    osg::ref_ptr<quvfx::ParticleTextureTile> tile = new quvfx::ParticleTextureTile;
    EXPECT_EQ(0, tile->getHighestTileOffset());
    tile->setTileX(4);
    tile->setTileY(2);
    EXPECT_EQ(7, tile->getHighestTileOffset());
    EXPECT_EQ(8.0, tile->Tile.Curve1.getDisplayRange());
    EXPECT_DOUBLE_EQ(8.0, tile->Tile.Curve1.evaluate(1.0));
    struct Case { double age; float expected; };
    const Case cases[] = {{0.0, 0.0f}, {0.3, 2.0f}, {0.5, 4.0f}, {0.87, 6.0f}, {0.875, 7.0f}, {1.0, 7.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, tileAt(*tile, c.age)) << c.age;

    osg::Vec4f size;
    tile->getTileSizeUniform()->get(size);
    EXPECT_EQ(osg::Vec4f(4.0f, 2.0f, 0.25f, 0.5f), size);

    // Blending keeps the fraction and counts one position fewer.
    tile->setBlend(true);
    EXPECT_EQ(7.0, tile->Tile.Curve1.getDisplayRange());
    EXPECT_FLOAT_EQ(1.75f, tileAt(*tile, 0.25));
}

TEST(ParticleTextureTile, RangesAndRowsPickTheirTiles)
{
    osg::ref_ptr<quvfx::ParticleTextureTile> tile = new quvfx::ParticleTextureTile;
    tile->setTileX(0);
    EXPECT_EQ(1, tile->getTileX());
    tile->setTileX(-3);
    EXPECT_EQ(1, tile->getTileX());

    tile->setTileX(4);
    tile->setTileY(2);
    tile->setCustomRange(5, 2);
    EXPECT_EQ(2, tile->getCustomRangeStart());
    EXPECT_EQ(5, tile->getCustomRangeEnd());
    tile->setRangeMode(quvfx::ParticleTextureTile::CustomTiles);
    EXPECT_EQ(3, tile->getHighestTileOffset());
    EXPECT_EQ(2.0f, tileAt(*tile, 0.0));
    EXPECT_EQ(5.0f, tileAt(*tile, 1.0));
    tile->setCustomRange(-4, 99);
    EXPECT_EQ(0, tile->getCustomRangeStart());
    EXPECT_EQ(7, tile->getCustomRangeEnd());

    tile->setRangeMode(quvfx::ParticleTextureTile::OneRowPerParticle);
    tile->Row.setConstant(1.7);
    EXPECT_EQ(4.0f + 2.0f, tileAt(*tile, 0.5));
    tile->Row.setConstant(9.0);
    EXPECT_EQ(4.0f + 3.0f, tileAt(*tile, 1.0));
}

TEST(ParticleTextureTile, MoreRowsScaleTheRowCurves)
{
    osg::ref_ptr<quvfx::ParticleTextureTile> tile = new quvfx::ParticleTextureTile;
    tile->setTileY(2);
    tile->Row.Curve1.clearKeys();
    tile->Row.Curve1.addKey(0.0, 1.0);
    tile->Row.Curve2 = tile->Row.Curve1;
    tile->Row.Value1 = 3.0;
    tile->setTileY(4);
    EXPECT_EQ(4.0, tile->Row.Curve1.getDisplayRange());
    EXPECT_EQ(2.0, tile->Row.Curve1.evaluate(0.5));
    EXPECT_EQ(2.0, tile->Row.Curve2.evaluate(0.5));
    EXPECT_EQ(3.0, tile->Row.Value1);
    tile->setTileY(1);
    EXPECT_EQ(1.0, tile->Row.Value1);
    EXPECT_EQ(0.5, tile->Row.Curve1.evaluate(0.5));

    // A copy computes its own tiling and uniform.
    osg::ref_ptr<quvfx::ParticleTextureTile> copy =
        static_cast<quvfx::ParticleTextureTile*>(tile->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_NE(tile->getTileSizeUniform(), copy->getTileSizeUniform());
    EXPECT_EQ(tile->Row, copy->Row);
    EXPECT_EQ(tile->getHighestTileOffset(), copy->getHighestTileOffset());
}

} // namespace
