// Depth-map shadows drawn for real through the scene composer, with the
// lighting file of the build and maps of 256 texels: a caster with node-mask
// bit 0x20 darkens the receiver behind it, for a directional, a spot and a
// point light (one case per cube face); without the bit nothing changes. The
// window's field of view is 90 degrees, so a point at eye coordinates
// (x, y, z) shows at pixel (32 + 32 x / -z, 32 + 32 y / -z).

#include "effects/builtin/DepthMapTechnique.h"
#include "effects/builtin/Light.h"
#include "scene/QuvLight.h"
#include "tests/effects/builtin/LitSceneTest.h"
#include "tests/support/NotifyCapture.h"

#include <osg/ShapeDrawable>
#include <osg/TextureCubeMap>

#include <cmath>
#include <string>
#include <vector>

namespace {

using quvtest::engine;
using quvtest::RGB;

const unsigned kCastBit = 0x20;
const osg::Vec3 kEye(0.0f, quvtest::kViewEyeHeight, 0.0f);

std::pair<int, int> pixelOf(const osg::Vec3& world)
{
    const osg::Vec3 eye = world - kEye;
    return {static_cast<int>(std::lround(32.0 + 32.0 * eye.x() / -eye.z())),
            static_cast<int>(std::lround(32.0 + 32.0 * eye.y() / -eye.z()))};
}

// A square receiver of half-size h around the centre, spanning the axes u and
// v, lit from the side of the normal.
osg::Geode* receiver(const osg::Vec3& centre, const osg::Vec3& u, const osg::Vec3& v, const osg::Vec3& normal,
                     float h = 2.5f)
{
    auto* geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(centre - (u + v) * h, u * (2.0f * h), v * (2.0f * h)));
    // Receivers cast nothing themselves.
    geode->setNodeMask(~kCastBit);
    return quvtest::whiteLit(geode, normal);
}

// A cube caster of half-size h.
osg::Geode* caster(const osg::Vec3& centre, float h)
{
    auto* geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(centre, 2.0f * h)));
    return geode;
}

class Shadows : public quvtest::LitSceneTest
{
protected:
    void SetUp() override
    {
        quvtest::LitSceneTest::SetUp();
        if (started())
            engine().Window_SetFOV(0, 90.0, 1.0);
    }

    // Shadows of the light on, with maps of 256 texels.
    void castShadows(int light)
    {
        engine().Light_SetShadowMode(light, 1);
        quvfx::Light* effectLight = dynamic_cast<QuvLight*>(engine().Node_Get(light))->getEffectLight();
        effectLight->setShadowSize(256);
        ASSERT_NE(nullptr, effectLight->getShadowTechnique());
    }

    // The pixel read with the caster casting, then with it not casting.
    std::pair<RGB, RGB> withAndWithoutShadow(osg::Node* casterNode, const std::pair<int, int>& pixel)
    {
        casterNode->setNodeMask(~0u);
        const RGB shadowed = frameReading({pixel})[0];
        casterNode->setNodeMask(~kCastBit);
        const RGB lit = frameReading({pixel})[0];
        casterNode->setNodeMask(~0u);
        return {shadowed, lit};
    }

    void removeLight(int light)
    {
        engine().Node_Remove(light, true);
        nodes.erase(std::find(nodes.begin(), nodes.end(), light));
    }
};

// At least 30 % darker in every channel than lit.
::testing::AssertionResult darkened(const RGB& shadowed, const RGB& lit)
{
    for (int channel = 0; channel < 3; ++channel)
        if (lit[channel] < 60 || shadowed[channel] > 0.7 * lit[channel])
            return ::testing::AssertionFailure() << "shadowed (" << shadowed[0] << ", " << shadowed[1] << ", "
                                                 << shadowed[2] << "), lit (" << lit[0] << ", " << lit[1] << ", "
                                                 << lit[2] << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(Shadows, ACasterDarkensTheReceiverBehindItForADirectionalAndASpotLight)
{
    if (!started())
        return;
    // A plane 5 units ahead and a cube of side 1 in front of it, right of the
    // view axis. The plane casts too, and must not shadow itself.
    osg::ref_ptr<osg::Geode> plane =
        receiver(osg::Vec3(0.0f, quvtest::kViewEyeHeight, -5.0f), osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, 3.0f);
    plane->setNodeMask(~0u);
    add(plane.get());
    osg::ref_ptr<osg::Geode> cube = caster(osg::Vec3(1.0f, quvtest::kViewEyeHeight, -4.0f), 0.5f);
    add(cube.get());
    struct Case
    {
        const char* what;
        osg::Vec4 position;  // engine coordinates: z away from the eye
        osg::Vec3 direction;
        float cutoff;
        osg::Vec3 inShadow;  // on the plane
    };
    const Case cases[] = {
        // Light along (-1, 0, -1): the shadow covers x from -1 to 1 on the plane.
        {"directional", {1.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 180.0f, {-0.5f, quvtest::kViewEyeHeight, -5.0f}},
        // From (4, 1.82, 0) towards the plane's centre, through the cube.
        {"spot", {4.0f, quvtest::kViewEyeHeight, 0.0f, 1.0f}, {-4.0f, 0.0f, 5.0f}, 30.0f,
         {0.0f, quvtest::kViewEyeHeight, -5.0f}},
        // A cut-off of 90 lights a half space; its map spans 170 degrees.
        {"spot of 90 degrees", {4.0f, quvtest::kViewEyeHeight, 0.0f, 1.0f}, {-4.0f, 0.0f, 5.0f}, 90.0f,
         {0.0f, quvtest::kViewEyeHeight, -5.0f}},
    };
    quvtest::NotifyCapture log(osg::WARN);
    for (const Case& c : cases)
    {
        const int light = addLight(c.position.x(), c.position.y(), c.position.z(), c.position.w());
        engine().Light_SetDirection(light, c.direction.x(), c.direction.y(), c.direction.z());
        engine().Light_SetSpotCutoff(light, c.cutoff);
        castShadows(light);
        const auto read = withAndWithoutShadow(cube.get(), pixelOf(c.inShadow));
        EXPECT_TRUE(darkened(read.first, read.second)) << c.what;
        // Beside the shadow the plane is lit alike, cast or not.
        const auto beside = withAndWithoutShadow(cube.get(), pixelOf({-2.0f, quvtest::kViewEyeHeight, -5.0f}));
        EXPECT_TRUE(quvtest::sameColour(beside.second, beside.first)) << c.what;
        EXPECT_LT(100, beside.second[0]) << c.what;
        removeLight(light);
    }
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

// Two windows side by side on view 0 (a vertical field of view of 90 degrees
// in each): the shadow shows in both, the one culled second included.
TEST_F(Shadows, EveryWindowShowsTheShadow)
{
    if (!started())
        return;
    engine().Window_SetPos(0, 0.0f, 1.0f, 0);
    engine().Window_SetSize(0, 0.5f, 1.0f, 0);
    const int second = engine().AddWindow(0);
    ASSERT_EQ(1, second);
    engine().Window_SetPos(second, 0.5f, 1.0f, 0);
    engine().Window_SetSize(second, 0.5f, 1.0f, 0);
    for (int window : {0, second})
        engine().Window_SetFOV(window, 90.0, -1.0);
    osg::ref_ptr<osg::Geode> plane =
        receiver(osg::Vec3(0.0f, quvtest::kViewEyeHeight, -5.0f), osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, 3.0f);
    add(plane.get());
    osg::ref_ptr<osg::Geode> cube = caster(osg::Vec3(1.0f, quvtest::kViewEyeHeight, -4.0f), 0.5f);
    add(cube.get());
    const int light = addLight(1.0f, 0.0f, -1.0f, 0.0f);
    castShadows(light);

    // Each half shows x at 16 + 32 x / -z within it.
    const std::pair<int, int> full = pixelOf({-0.5f, quvtest::kViewEyeHeight, -5.0f});
    for (int window : {0, second})
    {
        const std::pair<int, int> pixel{full.first / 2 + 32 * window, full.second};
        const auto read = withAndWithoutShadow(cube.get(), pixel);
        EXPECT_TRUE(darkened(read.first, read.second)) << "window " << window;
    }
    engine().Window_Remove(second);
    engine().Window_SetSize(0, 1.0f, 1.0f, 0);
    engine().Window_SetFOV(0, 90.0, 1.0);
}

TEST_F(Shadows, APointLightShadowsThroughEachFaceOfItsCubeMap)
{
    if (!started())
        return;
    const osg::Vec3 at(0.0f, quvtest::kViewEyeHeight, -5.0f);
    // First a spot: the change to a point light rebuilds the map as a cube map.
    const int light = addLight(at.x(), at.y(), -at.z(), 1.0f);
    engine().Light_SetDirection(light, 1.0f, 0.0f, 0.0f);
    engine().Light_SetSpotCutoff(light, 60.0f);
    castShadows(light);
    quvtest::frame(engine());
    const auto* technique = dynamic_cast<const quvshadow::DepthMapTechnique*>(
        dynamic_cast<QuvLight*>(engine().Node_Get(light))->getEffectLight()->getShadowTechnique());
    ASSERT_NE(nullptr, technique);
    EXPECT_NE(nullptr, dynamic_cast<const osg::Texture2D*>(technique->getShadowTexture()));
    engine().Light_SetSpotCutoff(light, 180.0f);

    struct Case
    {
        const char* face;
        osg::Vec3 axis;
        // The other two axes, and how far off the face's axis the caster sits along them.
        osg::Vec3 b, c;
        float offB, offC;
    };
    const Case cases[] = {
        {"+x", osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, 0.8f, 0.6f},
        {"-x", -osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS, 0.8f, 0.6f},
        {"+y", osg::Y_AXIS, osg::X_AXIS, osg::Z_AXIS, 0.8f, 0.6f},
        {"-y", -osg::Y_AXIS, osg::X_AXIS, osg::Z_AXIS, 0.8f, 0.6f},
        {"+z", osg::Z_AXIS, osg::X_AXIS, osg::Y_AXIS, 0.8f, 0.6f},
        // Farther off the axis, or the cube would hide its shadow from the eye.
        {"-z", -osg::Z_AXIS, osg::X_AXIS, osg::Y_AXIS, 1.0f, 0.7f},
    };
    for (const Case& c : cases)
    {
        // A receiver 3 units from the light facing it, and a cube half-way; the
        // shadow falls off the receiver's centre, so a face turned or mirrored
        // would put it elsewhere.
        const int wall = add(receiver(at + c.axis * 3.0f, c.b, c.c, -c.axis));
        osg::ref_ptr<osg::Geode> cube = caster(at + c.axis * 1.5f + c.b * c.offB + c.c * c.offC, 0.25f);
        const int cubeNode = add(cube.get());
        const osg::Vec3 inShadow = at + c.axis * 3.0f + c.b * (2.0f * c.offB) + c.c * (2.0f * c.offC);
        const auto read = withAndWithoutShadow(cube.get(), pixelOf(inShadow));
        EXPECT_TRUE(darkened(read.first, read.second)) << c.face;
        for (int node : {wall, cubeNode})
        {
            engine().Node_Remove(node, true);
            nodes.erase(std::find(nodes.begin(), nodes.end(), node));
        }
    }
    EXPECT_NE(nullptr, dynamic_cast<const osg::TextureCubeMap*>(technique->getShadowTexture()));
}

} // namespace
